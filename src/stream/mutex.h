// A mutex that clang's thread-safety analysis knows, and the annotations
// that say which lock guards which field. Other compilers see plain code.
#ifndef TRAVO_STREAM_MUTEX_H_
#define TRAVO_STREAM_MUTEX_H_

#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define TRAVO_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define TRAVO_THREAD_ANNOTATION(x)
#endif

#define TRAVO_CAPABILITY(name) TRAVO_THREAD_ANNOTATION(capability(name))
#define TRAVO_SCOPED_CAPABILITY TRAVO_THREAD_ANNOTATION(scoped_lockable)
#define TRAVO_GUARDED_BY(m) TRAVO_THREAD_ANNOTATION(guarded_by(m))
#define TRAVO_REQUIRES(...) TRAVO_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define TRAVO_ACQUIRE(...) TRAVO_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define TRAVO_RELEASE(...) TRAVO_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRAVO_EXCLUDES(...) TRAVO_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))

namespace travo {

class TRAVO_CAPABILITY("mutex") Mutex {
 public:
  void lock() TRAVO_ACQUIRE() { mutex_.lock(); }
  void unlock() TRAVO_RELEASE() { mutex_.unlock(); }
  // Waits for `signal`, the mutex released meanwhile and held again on
  // return. The caller checks its condition again, in a loop.
  void wait(std::condition_variable& signal) TRAVO_REQUIRES(this) {
    std::unique_lock<std::mutex> lock(mutex_, std::adopt_lock);
    signal.wait(lock);
    lock.release();
  }

 private:
  std::mutex mutex_;
};

// Holds a Mutex for its scope.
class TRAVO_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) TRAVO_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLock() TRAVO_RELEASE() { mutex_.unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace travo

#endif  // TRAVO_STREAM_MUTEX_H_
