#pragma once

// Sections and value names of the settings store, as the main window uses
// them.

namespace sonorix::settings_names {

inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kFormState = "Form State\\Main";

inline constexpr const char* kHighlightCommonWords = "HighlightCommonWords";
inline constexpr const char* kDatabaseName = "DatabaseName";
inline constexpr const char* kFormMaximized = "Form Maximized";
inline constexpr const char* kTop = "Top";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kWidth = "Width";
inline constexpr const char* kHeight = "Height";

// A placement value that reads as this was never stored.
inline constexpr int kNotStored = -9999;

}  // namespace sonorix::settings_names
