#pragma once

#include <memory>
#include <utility>

namespace platform {

/// Destroys every process-wide object, the youngest first. Runs by itself at exit; after an earlier call the objects
/// are made afresh when they are next used, which is how each test starts clean.
void ShutDown();

/// Whether ShutDown is under way.
bool IsShuttingDown();

namespace detail {

/// A place in the order of teardown.
class ProcessWideSlot {
protected:
    ~ProcessWideSlot() = default;
    void Enlist();
    void Delist();

private:
    friend void platform::ShutDown();
    virtual void Destroy() = 0;

    ProcessWideSlot* older_ = nullptr;
};

}  // namespace detail

/// The one owner of a process-wide object. Declare it `constinit` at namespace scope: it has no destructor of its own,
/// so the order of teardown is that of ShutDown and never that of the linker. For the main thread only.
template <class T>
class ProcessWide final : detail::ProcessWideSlot {
public:
    constexpr ProcessWide() = default;
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    /// The object, made on first use.
    T& operator*() {
        if (!object_) Reset(std::make_unique<T>());
        return *object_;
    }
    T* operator->() { return &**this; }

    /// The object, made on first use; none once ShutDown has taken it.
    T* Get() { return IsShuttingDown() ? object_ : &**this; }

    /// The object if there is one.
    T* Find() const { return object_; }

    /// Destroys the present object and keeps the given one, as the youngest of all.
    void Reset(std::unique_ptr<T> object = nullptr) {
        while (object_) Destroy();
        object_ = object.release();
        if (object_) Enlist();
    }

private:
    void Destroy() override {
        Delist();
        delete std::exchange(object_, nullptr);
    }

    T* object_ = nullptr;
};

}  // namespace platform
