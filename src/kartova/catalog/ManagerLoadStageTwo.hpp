#pragma once

#include <functional>
#include <set>
#include <string>

namespace kartova::db {
class Database;
}

// Stage two: the row categories of the multi-shelf screen, worked out from the category tree at
// the end of every catalogue load. The walk and the rows' queries run on a background queue with
// its own connection; the main queue only installs the rows.
namespace kartova::Manager {

/// What the walk found: the row categories and the categories one level above them that have a
/// row below them.
struct StageTwoIds {
    std::set<std::string> parentIds;
    std::set<std::string> rowIds;
};

/// The assembly of the rows: run after the walk on its thread with its connection, it returns
/// the step that installs them on the main queue.
using StageTwoAssembly = std::function<std::function<void()>(const StageTwoIds&, db::Database&)>;

/// Installs the assembly of the rows (the multi-shelf row model installs it at start-up; nullptr
/// removes it). Without one a run only walks the tree.
void setStageTwoAssembly(StageTwoAssembly assembly);

/// The walk itself, on the calling thread: the qualifying categories (an active product with an
/// available variant) at depth max(deep, 2) below the root, reached through qualifying
/// categories only, and their parents. No root: nothing.
StageTwoIds stageTwoWalk(int deep, db::Database& database);

/// Walks and assembles on the calling thread, then installs the rows on the main queue and calls
/// `completion` there.
void updateStage2(int deep, std::function<void()> completion);

/// On a background queue of its own (user-initiated, one run at a time): reads the depth ("platformData.state_two_deep",
/// missing: 2), runs updateStage2, logs "time to load stage2 in: " with the seconds taken and
/// calls `completion` on the main queue after the rows are rebuilt.
void loadStageTwo(std::function<void()> completion);

/// The same at the end of a catalogue load, which every store pass makes: over a file that has
/// seen no commit since the last run, with the same depth and assembly, the rows that run
/// installed stand, and nothing is walked or assembled again (the completion still comes).
void loadStageTwoUnlessCurrent(std::function<void()> completion);

}  // namespace kartova::Manager
