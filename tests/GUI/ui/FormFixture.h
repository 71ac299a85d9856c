#pragma once

#include "GUI/ui/RevidovuzClass.h"

#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace formtest {

// A window with the form built on it, as the main window builds it.
class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
    }

    template <typename T = QWidget>
    T* Find(const char* name) const
    {
        return window->findChild<T*>(QString::fromUtf8(name));
    }

    std::unique_ptr<QMainWindow> window;
    RevidovuzClass form;
};

} // namespace formtest
