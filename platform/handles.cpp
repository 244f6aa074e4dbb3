// The kit's release of a handle of either kind (DeletePicture): a picture or surface of the
// raster, or a sound. It stands above both parts, which each own one kind.
#include "platform/kit.h"
#include "platform/raster/surface.h"
#include "platform/sound/sound_check.h"

int DeletePicture(int handle) {
  if (handle >= kit::kSoundHandleBase) {
    kit::ReleaseSound(handle);
    return 0;
  }
  return kit::ReleaseSurface(handle) ? 0 : -1;
}
