#pragma once

#include <cstddef>
#include <cstdint>

enum class LumoSeek {
    Start = 0,
    End = 1,  ///< A file adds the offset to its end; memory and chunks count back from theirs.
    Current = 2,
};

/// Bytes with a position. An operation that cannot do what it is asked throws LumoError.
class LumoStreamBase {
public:
    LumoStreamBase() = default;
    LumoStreamBase(const LumoStreamBase&) = delete;
    LumoStreamBase& operator=(const LumoStreamBase&) = delete;
    virtual ~LumoStreamBase() = default;

    virtual void Read(void* /*buffer*/, size_t /*count*/) {}
    virtual void Write(const void* /*buffer*/, size_t /*count*/) {}
    virtual void Seek(int64_t /*offset*/, LumoSeek /*mode*/) {}
    virtual uint32_t GetPosition() const { return 0; }
    virtual uint32_t GetSize() const { return 0; }
    virtual void SetSize(uint32_t /*size*/) {}
    virtual bool IsWritable() const { return true; }
};
