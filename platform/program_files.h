#pragma once

// The names of the program's own files and folders, in one place. Every
// location is one of these under the program folder (platform/
// program_folder.h) or a user folder (platform/user_folders.h).

namespace sonorix {

// The folders of the per-user files: the maker's, then the product's.
inline constexpr const char* kMakerFolderName = "Bluefinch";
inline constexpr const char* kProductFolderName = "Sonorix FREE";

// The dictionary: under the program folder in the first folder, else in the
// second; the user's own copies go to the first folder in the data folder.
inline constexpr const char* kDictionaryFolderName = "Bd";
inline constexpr const char* kSecondDictionaryFolderName = "DB";
inline constexpr const char* kDictionaryFileName = "SonorixFREE.fdb";

// The pages beside the program.
inline constexpr const char* kResultPageFileName = "SonorixFREE.html";
inline constexpr const char* kStyleSheetFileName = "SonorixFREE.css";
inline constexpr const char* kNoResultPageFileName = "noresult.html";

// The login settings file, in the maker's folder of the user's
// configuration folder.
inline constexpr const char* kLoginSettingsFileName = "Sonorix FREE login.conf";

}  // namespace sonorix
