#pragma once

#include <QStringList>

#include <array>

// The scale models the scale component knows, in the order of its model
// enumeration: a position in this list is what the INI key "idxBalanca"
// stores. The settings window and the movement window's scale reader fill
// their model lists from here.
namespace ScaleModels {

inline constexpr int kCount = 39;
inline constexpr int kNenhum = 0; // "balNenhum": no scale

extern const std::array<const char*, kCount> kNames;

QStringList names();

// A stored position as the model lists select it: one outside the list
// means no scale.
int validIndex(int index);

} // namespace ScaleModels
