// Which vtable slot a call of an interface method goes through, found by
// calling it on a probe object: every slot of the probe's vtable is a
// function that records its index and the object it was called on, and
// takes as many bytes of arguments as the method (so that it cleans up the
// stack as the __stdcall caller expects).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vtable_probe {

// More slots than any interface has; a call past them would not return.
constexpr std::size_t kSlots = 128;

struct Probe {
  void* const* vtable;
};

struct Call {
  int slot = -1;
  const void* self = nullptr;
};

inline Call& LastCall() {
  static Call call;
  return call;
}

// Arguments of aBytes bytes on the stack, as one block.
template <std::size_t aBytes>
struct Arguments {
  unsigned char bytes[aBytes];
};

// The methods return in EAX or return nothing, so one return type serves.
template <std::size_t Slot, std::size_t Bytes>
std::uint32_t __stdcall Record(const void* aSelf, Arguments<Bytes>) {
  LastCall() = {static_cast<int>(Slot), aSelf};
  return 0;
}

template <std::size_t Slot>
std::uint32_t __stdcall RecordWithoutArguments(const void* aSelf) {
  LastCall() = {static_cast<int>(Slot), aSelf};
  return 0;
}

template <std::size_t Bytes, std::size_t... Slots>
void* const* VtableOf(std::index_sequence<Slots...>) {
  if constexpr (Bytes == 0) {
    static void* const vtable[] = {reinterpret_cast<void*>(&RecordWithoutArguments<Slots>)...};
    return vtable;
  } else {
    static void* const vtable[] = {reinterpret_cast<void*>(&Record<Slots, Bytes>)...};
    return vtable;
  }
}

// Each argument takes whole 4-byte stack slots; a reference is a pointer.
template <class T>
constexpr std::size_t kStackBytes = std::is_reference_v<T> ? sizeof(void*)
                                                           : (sizeof(T) + 3) / 4 * 4;

template <class... Args>
constexpr std::size_t kArgumentBytes = (std::size_t{0} + ... + kStackBytes<Args>);

// An argument the probe never looks at: zero, or a reference to zeros.
template <class T>
T Unused() {
  if constexpr (std::is_reference_v<T>) {
    alignas(16) static unsigned char zeros[64] = {};
    return reinterpret_cast<T>(zeros);
  } else {
    return T{};
  }
}

template <class Method>
struct Signature;

template <class T, class R, class... Args>
struct Signature<R (__stdcall T::*)(Args...)> {
  static int SlotOf(R (__stdcall T::*aMethod)(Args...)) {
    constexpr std::size_t bytes = kArgumentBytes<Args...>;
    Probe probe{VtableOf<bytes>(std::make_index_sequence<kSlots>())};
    T* object = reinterpret_cast<T*>(&probe);
    LastCall() = Call();
    (object->*aMethod)(Unused<Args>()...);
    // A call that reached the probe with another object pointer did not go
    // through the interface's own vtable.
    return LastCall().self == &probe ? LastCall().slot : -1;
  }
};

// The vtable slot that calls of Method use; -1 when the call missed the probe.
template <auto Method>
int SlotOf() {
  return Signature<decltype(Method)>::SlotOf(Method);
}

}  // namespace vtable_probe
