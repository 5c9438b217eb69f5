// What collision knows of ENTITY::body. The physics layer implements it, and owns the objects.
#pragma once

namespace tesmar {

class IBody {
public:
    /// Bodies of one group, other than 1, pass through each other.
    virtual int GetGroup() const = 0;

    /// Wakes the body, or puts it to sleep.
    virtual void Enable(bool on) = 0;

    /// The container has new shapes: the body takes hold of the active one.
    virtual void AttachShape() = 0;

    /// Takes the body and its joints out of the world, and clears the entity's pointer to it.
    virtual void Remove() = 0;

protected:
    ~IBody() = default;
};

}  // namespace tesmar
