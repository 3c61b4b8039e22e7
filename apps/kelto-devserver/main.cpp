// kelto-devserver: the app's HTTP protocol on 127.0.0.1, for development and tests.
#include "server/DevServerMain.h"

int main(int argc, char** argv) { return KeltoProject::DevServer::RunDevServerMain(argc, argv); }
