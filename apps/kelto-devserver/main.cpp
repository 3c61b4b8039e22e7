// kelto-devserver: the app's HTTP protocol on 127.0.0.1, for development and tests.
#include "engine/base/Files.h"
#include "server/DevServerMain.h"

int main(int argc, char** argv) {
    engine::KeepNewFilesPrivate();  // the feedback database holds what users sent
    return KeltoProject::DevServer::RunDevServerMain(argc, argv);
}
