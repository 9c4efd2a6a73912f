#pragma once
// Pictures stored as JPEG resources, decoded once by the platform's own decoder (WIC).
#include <windows.h>

#include <string>

#include "win/unique_handle.h"

namespace tovrek::win {

// Decodes the RCDATA resource `id` of this module into a 32-bit DIB section; empty on failure.
UniqueBitmap LoadJpegResource(int id);
// Decodes the picture file at `path` (JPEG, BMP, GIF, PNG or icon) the same way; empty when it is missing or
// is no picture.
UniqueBitmap LoadPictureFile(const std::wstring& path);

// COM for the calling thread, for one scope.
class ComScope {
 public:
  ComScope() noexcept;
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

}  // namespace tovrek::win
