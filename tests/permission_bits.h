#pragma once
// Makes the permission bits of files and folders stop the calling thread as they stop any
// user, root included: while the object lives, the thread's effective capabilities lack
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, and afterwards they are back. Capabilities
// belong to each thread, so only the test's own thread (and any it starts meanwhile) is
// affected; for anyone else the bits applied already and nothing changes.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

class PermissionBitsApply {
 public:
  PermissionBitsApply() {
    if (!Capabilities(SYS_capget, saved_)) return;
    Data lowered = saved_;
    lowered[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
    lowered_ = Capabilities(SYS_capset, lowered);
  }
  ~PermissionBitsApply() {
    if (lowered_) Capabilities(SYS_capset, saved_);
  }
  PermissionBitsApply(const PermissionBitsApply&) = delete;
  PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;

  // Whether the bits now stop this thread: for root only once the capabilities are off.
  bool Apply() const { return geteuid() != 0 || lowered_; }

 private:
  using Data = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;
  static constexpr __u32 Bit(int cap) { return __u32{1} << cap; }
  static bool Capabilities(long call, Data& data) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(call, &header, data.data()) == 0;
  }
  Data saved_{};
  bool lowered_ = false;
};
