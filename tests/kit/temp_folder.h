#pragma once

// A folder of the test's own under the system's temporary folder, removed
// with everything in it when the object goes. Others may look into it (mode
// 0755), as tests hand parts of it to another user.

#include <filesystem>
#include <string>

namespace sonorix::testing {

class TempFolder {
public:
    // `prefix` starts the folder's name, to tell whose it is.
    explicit TempFolder(const std::string& prefix = "sonorix-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The path of `name` in the folder, as text.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace sonorix::testing
