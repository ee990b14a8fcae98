#pragma once

// The CPU time the catalogue's own preparation takes (unpacking a snapshot, the table and store
// passes, the second load stage with the multi-shelf rows): work done once per catalogue load,
// whichever screen the shopper is on meanwhile, so timings of the shopper's steps can tell it
// apart from their own.
namespace kartova::Manager {

/// CPU seconds the catalogue's preparation has used in this process, the runs under way included
/// up to now. Safe from any thread.
double cataloguePreparationCpuSeconds();

/// Counts the calling thread's CPU time towards it while it lives (a scope inside another on the
/// same thread counts once).
class CataloguePreparationScope {
public:
    CataloguePreparationScope();
    ~CataloguePreparationScope();
    CataloguePreparationScope(const CataloguePreparationScope&) = delete;
    CataloguePreparationScope& operator=(const CataloguePreparationScope&) = delete;

private:
    bool outermost_ = false;
};

}  // namespace kartova::Manager
