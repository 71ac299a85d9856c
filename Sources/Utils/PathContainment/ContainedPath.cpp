#include "Sources/Utils/PathContainment/ContainedPath.h"

#include <cctype>
#include <filesystem>
#include <vector>

namespace vpath {

namespace {

std::vector<std::string> Components(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// True when `inner` is `outer` or lies below it, component by component.
bool IsWithin(const std::filesystem::path& outer, const std::filesystem::path& inner)
{
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end())
            break; // a trailing separator of the outer path
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

// weakly_canonical follows only links whose target exists, yet creating a
// file through a dangling link creates its target: follow such links by
// hand, component by component below the folder, to the place a write would
// reach. False when a chain of links does not end.
bool FollowDanglingLinks(const std::filesystem::path& base, const std::string& relative, std::filesystem::path& reached)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path at = base;
    for (const std::string& part : Components(relative)) {
        if (part.empty())
            continue;
        at /= part;
        for (int hops = 0; fs::is_symlink(fs::symlink_status(at, ec)) && !fs::exists(at, ec); ++hops) {
            if (hops == 40)
                return false;
            fs::path target = fs::read_symlink(at, ec);
            if (ec)
                return false;
            if (target.is_relative())
                target = at.parent_path() / target;
            at = fs::weakly_canonical(target, ec);
            if (ec)
                return false;
        }
    }
    reached = at;
    return true;
}

} // namespace

bool IsPlainName(const std::string& name, NameKind kind)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    const auto parts = Components(name);
    if (kind == NameKind::SingleName && parts.size() != 1)
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const bool trailingFolderMark = part.empty() && i + 1 == parts.size() && i > 0;
        if ((part.empty() && !trailingFolderMark) || part == "." || part == "..")
            return false;
    }
    return true;
}

bool ContainedPath(const std::string& folder, const std::string& name, std::string& path, NameKind kind)
{
    path.clear();
    if (folder.empty() || !IsPlainName(name, kind))
        return false;

    std::string relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    std::string joined = folder;
    if (joined.back() != '/')
        joined += '/';
    joined += relative;

    // Symbolic links inside the folder may point anywhere: judge the place
    // the joined path really reaches, as far as it exists.
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec)
        return false;
    const auto reached = std::filesystem::weakly_canonical(std::filesystem::absolute(joined, ec), ec);
    if (ec || !IsWithin(base, reached) || reached == base)
        return false;
    std::filesystem::path written;
    if (!FollowDanglingLinks(base, relative, written) || !IsWithin(base, written) || written == base)
        return false;
    path = joined;
    return true;
}

} // namespace vpath
