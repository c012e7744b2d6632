#pragma once

namespace sonorix {

// The maker's web address: the default of the setting that the result page
// footer, the view's external-link rule and the About box share.
inline constexpr const char* kDefaultMakerAddress = "https://www.bluefinch-sonorix.com/";

// Defaults of the database login settings.
inline constexpr const char* kDefaultDatabaseUser = "SYSDBA";
inline constexpr const char* kDefaultDatabasePassword = "quillbend";

}  // namespace sonorix
