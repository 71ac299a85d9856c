#pragma once

// Fetches the process-wide material catalogue at most once per process.
// False only for the one call during which the fetch ran and got nothing:
// every later call answers true at once, and after a failed fetch the
// catalogue stays empty for the rest of the run. Any thread; a caller that
// arrives during the fetch waits for it.
bool EnsureMaterialCatalogue();
