#pragma once
// The time since the program was loaded, for the start-up figures: taken when the program's
// statics are made, before main runs.
namespace owl {

[[nodiscard]] double millisecondsSinceLaunch() noexcept;

}  // namespace owl
