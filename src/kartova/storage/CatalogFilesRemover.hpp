#pragma once

#include <functional>

namespace kartova {

/// Deletes every downloaded catalogue file. The catalogue subsystem installs it (the active
/// customization layer's database manager does the work); clearing the settings together with
/// the database information calls it.
using CatalogFilesRemover = std::function<void()>;

/// Installs the remover (nullptr uninstalls it). Thread-safe.
void setCatalogFilesRemover(CatalogFilesRemover remover);

/// Runs the installed remover on the calling thread. Without one, logs one line and gives false.
bool removeAllCatalogFiles();

}  // namespace kartova
