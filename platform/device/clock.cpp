// The kit's clock: the device's milliseconds (the headless session's virtual clock between
// runs, the last reading after the device closed) and the local date and time of the
// saves' date lines.
#include <ctime>

#include "platform/device/device.h"
#include "platform/device/frame.h"
#include "platform/device/headless.h"
#include "platform/kit.h"

int Milliseconds() {
  if (kit::CurrentDevice()) return kit::CurrentDevice()->Now();
  if (kit::HeadlessSelected()) return kit::HeadlessNow();
  return kit::LastDeviceMs();
}

int LocalDateTime(DateTime* out) {
  if (!out) return -1;
  if (kit::HeadlessSelected() && kit::HeadlessDateTime(out)) return 0;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return -1;
  *out = DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  return 0;
}
