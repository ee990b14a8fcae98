#pragma once

// The CPU time the catalogue's own preparation takes (unpacking a snapshot, the table and store
// passes, the second load stage with the multi-shelf rows): work done once per catalogue load,
// whichever screen the shopper is on meanwhile, so timings of the shopper's steps can tell it
// apart from their own.
namespace kartova::Manager {

/// What a pass of the preparation runs for: a load of the catalogue (a snapshot, a delta, the
/// launch's store pass), or a store switch, which the shopper starts and waits on.
enum class CataloguePreparation { load, storeSwitch };

/// CPU seconds the catalogue's preparation has used in this process, the runs under way included
/// up to now, the store switches' passes among them. Safe from any thread.
double cataloguePreparationCpuSeconds();
/// The part of it that the store switches' passes used.
double storeSwitchCpuSeconds();

/// Counts the calling thread's CPU time towards it while it lives (a scope inside another on the
/// same thread counts once, as the outer one's kind).
class CataloguePreparationScope {
public:
    explicit CataloguePreparationScope(CataloguePreparation kind = CataloguePreparation::load);
    ~CataloguePreparationScope();
    CataloguePreparationScope(const CataloguePreparationScope&) = delete;
    CataloguePreparationScope& operator=(const CataloguePreparationScope&) = delete;

private:
    bool outermost_ = false;
};

}  // namespace kartova::Manager
