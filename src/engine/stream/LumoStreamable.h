#pragma once

class LumoStream;

/// The root of everything that can be stored.
class LumoStreamable {
public:
    virtual ~LumoStreamable() = default;

    virtual void Read(LumoStream& /*stream*/) {}
    virtual void Write(LumoStream& /*stream*/) {}
};
