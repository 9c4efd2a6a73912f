// FileStore over Windows files.
#pragma once

#include "app/config/file_store.h"

namespace tovrek::config {

class WinFileStore final : public FileStore {
public:
    ReadResult ReadAll(const FilePath& file, std::size_t maxBytes) override;
    bool ReplaceAtomically(const FilePath& file, std::string_view bytes) override;
};

}  // namespace tovrek::config
