/*
 * Reads one sentence from the command line through ReadSentence and prints the reading as a single
 * line on the normal output.
 */
#include <ostream>

#include "src/datatool/Commands.h"
#include "src/datatool/SentenceArgument.h"
#include "src/sentence/SentenceLine.h"

namespace KeltoProject::DataTool {
namespace {

int PrintReading(Args& args, Io& io) {
    const auto now = args.TakeOption("--now");
    const auto words = args.Positionals(1, 1);
    const auto parsed = ReadSentence(words[0], now, io.err, "parse");
    io.out << Sentence::SentenceLine::Format(parsed) << "\n";
    // Once a reading is printed the status is 0 whatever its state, so a caller must look at the
    // line to see whether a time or title is lacking.
    return 0;
}

}  // namespace

Command ParseCommand() {
    return {"parse", "SENTENCE [--now yyyy-MM-ddTHH:mm]",
            "read a schedule sentence (\"明天下午三点开会\") as the app's quick add does and print "
            "one line: title, yyyy-MM-ddTHH:mm (empty without a time), repeat (0-3), reminder "
            "minutes or -2, state (0 ready, 1 needs a time, 2 needs a title)",
            PrintReading};
}

}  // namespace KeltoProject::DataTool
