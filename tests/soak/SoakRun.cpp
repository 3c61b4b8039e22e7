// The app for a simulated day, headless on the virtual clock, against the dev server: a hundred
// items to be reminded of, her silence loop, page switches, toasts and taps on her every few
// minutes. Prints "start:" and "end:" with resident memory and the counts of routines, tweens,
// nodes and open files; exit status 1 when one grew past its margin (the line says which).
//   kelto-soak [--hours H] [--burst-minutes M] [--quiet-frame S]   (24, 20, 1)
// Between the user's bursts (frames of 1/60 s) she idles on coarse frames of S seconds of
// app time: her loops and the reminders run on, at a fraction of the frames.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/RoutineRunner.h"
#include "engine/shell/Shell.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "server/DevServer.h"
#include "src/core/EventBus.h"
#include "src/core/EventSet.h"
#include "src/core/Settings.h"
#include "src/core/ViewPageEnum.h"
#include "src/core/router/MenuBar.h"
#include "src/core/router/ViewRouter.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/pages/onboarding/ProtocolTips.h"
#include "src/views/pages/onboarding/Tutorial.h"
#include "tests/src/core/router/AppHarness.h"

namespace {

using namespace KeltoProject;

struct Figures {
    long rssKiB = 0;
    size_t routines = 0, tweens = 0, nodes = 0, files = 0;
};

size_t Nodes(const engine::ui::Node& node) {
    size_t n = 1;
    for (const auto& child : node.Children()) n += Nodes(*child);
    return n;
}

// What each open descriptor points at, to name what a growth is.
std::set<std::string> OpenFileNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (!ec) names.insert(target.string());
    }
    return names;
}

size_t OpenFiles() {
    size_t n = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(dir)) n += e->d_name[0] != '.';
        ::closedir(dir);
    }
    return n - 1;  // the listing's own descriptor
}

long RssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    }
    return 0;
}

Figures Measure(Testing::AppHarness& app) {
    Figures f;
    f.rssKiB = RssKiB();
    f.routines = engine::RoutineRunner::HeldCount();
    f.tweens = engine::tween::TweenRunner::GetInstance()
                   ? engine::tween::TweenRunner::GetInstance()->ActiveCount()
                   : 0;
    f.nodes = Nodes(app.Shell().GetCanvas().Root());
    f.files = OpenFiles();
    return f;
}

void Print(const char* label, double hour, const Figures& f) {
    std::printf("%s hour=%.1f rss_kib=%ld routines=%zu tweens=%zu nodes=%zu open_files=%zu\n",
                label, hour, f.rssKiB, f.routines, f.tweens, f.nodes, f.files);
    std::fflush(stdout);
}

// The dev server in a thread of this process, on a free loopback port. Its settings are saved
// as the app's, so the app's requests carry the signature the server expects.
class Server {
  public:
    Server(const std::filesystem::path& dir, const std::filesystem::path& appSettings) {
        Settings settings = Settings::Generate();
        settings.Save(appSettings);
        _server = std::make_unique<DevServer::DevServer>(
            settings, DevServer::ServerConfig::Defaults(), dir / "feedback.db");
        _server->LogLine = nullptr;
        _port = _server->Bind(0);
        _thread = std::thread([this] { _server->Run(); });
    }
    ~Server() {
        _server->Stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    std::unique_ptr<DevServer::DevServer> _server;
    int _port = 0;
    std::thread _thread;
};

void AddItems(const engine::DateTime& from, int count) {
    auto* store = Controllers::KeltoFileSystem::GetInstance();
    if (!store) throw std::runtime_error("no store");
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<Models::ActivityData>();
        item->Name = "事项 " + std::to_string(i);
        item->Deadline = from.AddMinutes(14.0 * (i + 1));  // spread over the day
        item->advanceTime = 5;
        store->AddActiviy(item);
    }
    store->Save();
    Commons::EventBus::Emit(Commons::EventSet::RestartRemind);
}

// A few minutes of the user: pages, a toast, taps on her; frames of 1/60 s.
void Burst(Testing::AppHarness& app, int round) {
    ViewRouter& router = app.Router();
    router.menu->Switch(ViewPageEnum::Schedule);
    app.Wait(1);
    router.menu->Switch(ViewPageEnum::Sign);
    app.Wait(1);
    router.menu->Switch(ViewPageEnum::Setting);
    app.Wait(1);
    router.menu->Switch(ViewPageEnum::Home);
    app.Wait(1);
    if (auto* toast = MessageView::GetInstance())
        toast->ShowMsg("保存成功 " + std::to_string(round), 1.5f);
    for (const char* part : {"Character/Head", "Character/Body"}) {
        if (app.Visible(part)) app.Tap(part);
        app.Wait(2);
    }
    app.Wait(6);  // everything settles before the next quiet stretch
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 24, burstMinutes = 20, quietFrame = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--hours") == 0) hours = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--burst-minutes") == 0) burstMinutes = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--quiet-frame") == 0) quietFrame = std::atof(argv[i + 1]);
    }
    if (hours <= 0 || burstMinutes < 1 || quietFrame <= 0 || quietFrame > 5) {
        std::fprintf(stderr,
                     "usage: kelto-soak [--hours H] [--burst-minutes M] [--quiet-frame S]\n");
        return 2;
    }
    engine::Log::SetEnabled(false);
    char pattern[] = "/tmp/kelto-soak-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    const std::filesystem::path dir = pattern;
    int status = 0;
    try {
        Testing::AppHarness::Setup setup;
        setup.dataDir = dir / "data";
        Server server(dir, setup.dataDir / "settings.json");
        setup.server = server.Url();
        Testing::AppHarness app(setup);
        // The first run's agreement, note and tutorial.
        app.Frame();
        app.Get<::ProtocolTips>().BtnConfirm();
        app.Wait(4);
        app.Get<UiViews::Global::Tutorial::Tutorial>().BtnExit();
        app.Wait(1);
        AddItems(setup.now, 100);

        // Warm up for an hour of app time so caches and pools are full before the first figure.
        const double burstEvery = burstMinutes * 60;
        double elapsed = 0;
        int round = 0;
        const auto RunFor = [&](double seconds) {
            for (double end = elapsed + seconds; elapsed < end;) {
                Burst(app, round++);
                elapsed += 15;
                for (double quiet = 0; quiet < burstEvery - 15; quiet += quietFrame) {
                    app.Shell().Step(quietFrame);
                }
                elapsed += burstEvery - 15;
            }
        };
        RunFor(3600);
        const Figures start = Measure(app);
        const auto startFiles = OpenFileNames();
        Print("start:", elapsed / 3600, start);
        RunFor(hours * 3600);
        const Figures end = Measure(app);
        Print("end:", elapsed / 3600, end);

        const auto Grew = [&](const char* what, double from, double to, double margin) {
            if (to <= from + margin) return;
            std::printf("grew: %s from %.0f to %.0f (+%.0f, margin %.0f)\n", what, from, to,
                        to - from, margin);
            status = 1;
        };
        Grew("rss_kib", static_cast<double>(start.rssKiB), static_cast<double>(end.rssKiB),
             std::max(8192.0, start.rssKiB * 0.1));
        Grew("routines", start.routines, end.routines, 2);
        Grew("tweens", start.tweens, end.tweens, 2);
        Grew("nodes", start.nodes, end.nodes, 4);
        Grew("open_files", start.files, end.files, 2);
        for (const auto& name : OpenFileNames()) {
            if (!startFiles.contains(name)) std::printf("opened since start: %s\n", name.c_str());
        }
    } catch (const std::exception& e) {
        std::printf("soak failed: %s\n", e.what());
        status = 2;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
