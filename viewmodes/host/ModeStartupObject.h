#pragma once

#include <memory>

// The start-up object (the temporary storage made at start-up), which the
// framework only keeps and hands on to every mode and screen.
class TemporaryStorage;
using ModeStartupObject = std::shared_ptr<TemporaryStorage>;
