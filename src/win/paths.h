#pragma once
// Paths of files and folders.
#include <string>
#include <string_view>

namespace tovrek::win {

// `name` in `folder`, with one backslash between them (none added after a folder that ends in one, or a slash);
// `name` alone for an empty folder.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The folder part of a path, up to its last backslash or slash (C:\\a\\b.exe -> C:\\a); empty for a bare name.
std::wstring FolderOf(const std::wstring& path);

// True when `path` names an existing file (not a folder).
bool IsFile(const std::wstring& path);
// True when `path` names an existing folder.
bool IsFolder(const std::wstring& path);

}  // namespace tovrek::win
