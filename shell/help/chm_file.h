#pragma once

// A compiled HTML help file (.chm) opened for reading: the topics, style
// sheets and pictures it holds, and the names of its contents and index
// files. Plain C++ over chmlib; Qt comes in only where the pages are shown.

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct chmFile;

namespace sonorix {

// What the help file's system record says about the project.
struct ChmProject {
    std::string contentsFile;  // e.g. "/contents.hhc"; empty when unknown
    std::string indexFile;     // e.g. "/index.hhk"; empty when unknown
    std::string defaultTopic;  // e.g. "/welcome.htm"; empty when unknown
    std::string title;
};

class ChmFile {
public:
    // Opens the file; throws sonorix::Error naming the file when it is
    // missing or is not a help file.
    explicit ChmFile(const std::string& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    const std::string& path() const { return m_path; }

    // The bytes of the object stored as `path` ("/welcome.htm", "/#SYSTEM";
    // see normalizeObjectPath for link targets), or nothing when the file
    // holds no such object or it cannot be read.
    std::optional<std::string> read(const std::string& path) const;
    bool contains(const std::string& path) const;

    // The paths of every file (not folder, not internal record) it holds.
    std::vector<std::string> filePaths() const;

    // The project settings from the system record, with the contents and
    // index files found by their extension when the record does not name
    // them.
    ChmProject project() const;

private:
    std::string m_path;
    struct Closer {
        void operator()(chmFile* file) const;
    };
    std::unique_ptr<chmFile, Closer> m_file;
};

// Turns a link target as written in a page, contents or index ("a.htm",
// "/a.htm#part", "dir\\b.htm", "ms-its:x.chm::/a.htm") into the object path
// the file stores ("/a.htm"). The fragment and any query are dropped.
std::string normalizeObjectPath(const std::string& target);

}  // namespace sonorix
