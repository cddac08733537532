// The groups of a later-release drawing read on a thread of their own,
// ahead of the walk that cleans and converts them.
#ifndef TRAVO_LATER_GROUPS_AHEAD_H_
#define TRAVO_LATER_GROUPS_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "later/drawing_groups.h"
#include "later/entity_record.h"

namespace travo {

class GroupsAhead {
 public:
  // Starts a thread that reads `groups` (which must outlive this object
  // and be read by it alone from now on) into a few batches of groups in
  // turn, waiting while all of them are full.
  explicit GroupsAhead(DrawingGroups& groups);
  // Stops the thread after the group it is reading, and waits for it.
  ~GroupsAhead();
  GroupsAhead(const GroupsAhead&) = delete;
  GroupsAhead& operator=(const GroupsAhead&) = delete;

  // The next group, as DrawingGroups::read gives it; where that stopped
  // the run, throws the same stop at the same group.
  void read(Group& group);

 private:
  struct Batch {
    std::vector<Group> groups;
    std::size_t size = 0;
    std::exception_ptr thrown;  // what reading the group after the last threw
  };

  void read_ahead();
  // Fills `batch`; false when reading stopped.
  bool fill(Batch& batch);
  // Waits for the next full batch, releasing the one taken.
  void next_batch();

  DrawingGroups& groups_;  // read by the thread alone
  std::vector<Batch> ring_;
  std::size_t taken_ = 0;    // groups of the walk's batch already taken
  std::size_t reading_ = 0;  // the walk's batch in ring_
  bool holding_ = false;     // whether the walk holds ring_[reading_]

  std::mutex mutex_;
  std::condition_variable changed_;
  int full_ = 0;           // GUARDED_BY(mutex_): batches read, not yet released
  bool stopping_ = false;  // GUARDED_BY(mutex_)
  std::thread thread_;
};

}  // namespace travo

#endif  // TRAVO_LATER_GROUPS_AHEAD_H_
