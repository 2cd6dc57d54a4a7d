#pragma once
// A plain stored property: a getter, a setter taking the value, and the field.
#define QXE_PROPERTY(Type, name, Setter)                     \
public:                                                      \
    const Type& name() const { return name##_; }             \
    void Setter(Type value) { name##_ = std::move(value); }  \
                                                             \
private:                                                     \
    Type name##_{};                                          \
                                                             \
public:
