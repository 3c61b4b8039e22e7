// A host reply, through the real call path: a host that answers every method with the input,
// and the wrappers that turn its envelope into plain results. The wrappers promise never to
// throw to the app, so no exception is swallowed here.
#include <string>

#include "engine/base/DateTime.h"
#include "engine/host/HostActivity.h"
#include "src/core/AndroidNativeCall.h"
#include "src/core/NativeWrapper.h"

namespace {

using KeltoProject::Commons::AndroidNativeCall;
using KeltoProject::Commons::NativeWrapper;

class EchoHost : public engine::HostActivity {
  public:
    std::optional<std::string> Call(std::string_view, const Args&) override { return reply; }

    std::string reply;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EchoHost host;
    host.reply.assign(reinterpret_cast<const char*>(data), size);
    AndroidNativeCall::SetTarActivity(&host);

    NativeWrapper::InstallPackage("/tmp/kelto-update.apk");
    NativeWrapper::AddCalendarEvent("周五开会", "", engine::DateTime(2025, 3, 7, 9, 30, 0), 2, 15);
    NativeWrapper::HasCalendarPermission();
    NativeWrapper::GetSystemInfo();

    AndroidNativeCall::SetTarActivity(nullptr);
    return 0;
}
