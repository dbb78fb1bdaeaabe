// copperdrake: command line, then the game loop (app/GameApp).

#include "app/Autoplay.h"
#include "app/ContentCheck.h"
#include "app/GameApp.h"
#include "app/GameComponents.h"
#include "platform/packages/leaderboard/LeaderboardProviders.h"
#include "platform/scene/ContentLibrary.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

// One clear line for a value that is not a positive, finite number (inf and nan are not),
// instead of CLI11's range text.
CLI::Validator positiveNumber()
{
    // CLI11 takes an empty string from a validator as acceptance and any other string as the error
    // to show.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // std::stod throws when the text holds no number or one out of range; both cases fall
            // through to the message below.
            try {
                std::size_t used = 0;
                const double value = std::stod(text, &used);
                // stod stops at the first character it cannot use, so for "5s" it returns 5 with
                // used at 1 of 2, and the length test turns it down. A nan fails the comparison
                // with zero, and inf fails isfinite.
                if (used == text.size() && value > 0.0 && std::isfinite(value)) return {};
            } catch (const std::exception&) {
            }
            return "expected a positive number, got \"" + text + "\"";
        },
        "POSITIVE");
}

// Decimal digits only, whose value fits T and is at least `least`: no sign, no wrap.
template <typename T>
CLI::Validator wholeNumber(T least)
{
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // from_chars accepts a leading minus for signed types, so the first character is
            // tested separately. The cast matters because isdigit is undefined for negative char
            // values.
            const bool digitsOnly = !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
            // Each condition catches a different input: a number too big for T sets error, "12x"
            // leaves stop before end, and "0" fails when least is 1.
            if (digitsOnly && error == std::errc{} && stop == end && value >= least) return {};
            return "expected a whole number from " + std::to_string(least) + " to " + std::to_string(std::numeric_limits<T>::max()) +
                   ", got \"" + text + "\"";
        },
        "WHOLE");
}

// Without this, an option given as "" would still count as given and replace the default with
// nothing.
CLI::Validator notEmpty()
{
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "expected a value, got \"\"" : ""; }, "TEXT");
}

// Registers the component classes before any scene is checked, since the scene loader has to know
// them. The result is the process exit status: 0 without problems, 1 otherwise.
int checkContentAndReport(const std::filesystem::path& contentRoot)
{
    cd::registerGameComponents();
    const auto root = contentRoot.empty() ? cd::ContentLibrary::builtInRoot() : contentRoot;
    const auto problems = cd::checkContent(root);
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    std::printf("%s: %zu problem%s\n", root.string().c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}

} // namespace

// Works in three stages: declare the options, parse and cross-check them, then hand over to the
// content check, the level batch or the game. CLI11 writes through references to the variables
// declared here, so they must stay alive until parse returns. A bad command line exits with 2,
// which keeps it apart from the 1 of a failed content check.
int main(int argc, char** argv)
{
    cd::GameOptions options;
    CLI::App cli{"Copperdrake: throw axes, hammers, shields and swords at what stands in the arena."};
    cli.name("copperdrake");

    // Values held in locals like this one reach GameOptions only if their option was given, so its
    // own defaults survive otherwise.
    std::string scene;
    std::int64_t frames = 0;
    double seconds = 0.0;
    auto* sceneOpt = cli.add_option("--scene", scene, "Scene to start in (default: the first scene of the build list)")->check(notEmpty());
    cli.add_option("--content", options.contentRoot, "Content folder (default: the built-in content)")->check(notEmpty());
    cli.add_flag("--headless", options.headless, "No window and no audio, on a fixed clock of 1/60 s per frame");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(wholeNumber<std::int64_t>(1));
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds")->check(positiveNumber());
    // CLI11 records an exclusion on both options, so one call covers either order on the command
    // line.
    framesOpt->excludes(secondsOpt);
    auto* dataDirOpt = cli.add_option("--data-dir", options.dataDir, "Folder for saved progress and the log (default: $XDG_DATA_HOME/copperdrake)")
                           ->check(notEmpty());
    cli.add_option("--seed", options.seed, "Seed of the random source")->check(wholeNumber<std::uint64_t>(0));
    std::string screenshot;
    auto* screenshotOpt = cli.add_option("--screenshot", screenshot,
                                         "Write the last frame (after --frames N, default 1) as a PNG to FILE; runs on the fixed clock")
                             ->check(notEmpty());
    screenshotOpt->excludes(secondsOpt);
    // get_option throws for a name that has not been declared yet, so --headless has to be added
    // above this line.
    screenshotOpt->excludes(cli.get_option("--headless"));
    cli.add_flag("--stats", options.stats, "Print frame times, draw calls and triangles per frame, and the time to the first frame, at exit");
    bool autoplay = false;
    auto* autoplayOpt = cli.add_flag("--autoplay", autoplay, "A bot plays the level through the touch input a finger uses");
    std::string levels;
    auto* levelsOpt = cli.add_option("--levels", levels,
                                     "With --autoplay: play these levels (\"7\" or \"1-25\") headless, each from a fresh store in "
                                     "memory (so not with --data-dir), and print a row per level")
                          ->needs(autoplayOpt)
                          ->excludes(dataDirOpt);
    int tries = 1;
    // Both checks must pass: wholeNumber refuses "2.5" with its own wording, and Range refuses
    // 1001.
    cli.add_option("--tries", tries, "With --levels: play each level with K seeds and report the win rate and the 3-star rate")
        ->needs(levelsOpt)
        ->check(wholeNumber<int>(1))
        ->check(CLI::Range(1, 1000));
    std::string skill = "expert";
    auto* skillOpt = cli.add_option("--skill", skill,
                                    "With --autoplay: how well the bot plays: novice, average or expert (default); with --levels also a list "
                                    "such as novice,expert, or all")
                         ->needs(autoplayOpt);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one process.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    cli.add_option("--jobs", jobs, "With --levels: processes to spread the plays over (default: one per core)")
        ->needs(levelsOpt)
        ->check(CLI::Range(1u, 256u));
    bool checkOnly = false;
    // CLI11 treats a value taken from the environment variable as if the option had been given, so
    // the URL check after parsing covers it too.
    auto* leaderboardOpt = cli.add_option("--leaderboard-url", options.leaderboardUrl,
                                          "Leaderboard server, http://host:port (default: $COPPERDRAKE_LEADERBOARD_URL, else the offline board)")
                               ->envname("COPPERDRAKE_LEADERBOARD_URL");
    cli.add_flag("--check-content", checkOnly, "Load every scene and template, list what is wrong, and exit (1 if anything is)");
    std::string windowSize, safeArea;
    auto* windowSizeOpt = cli.add_option("--window-size", windowSize,
                                         "Size WxH of the window, the screenshot, or the screen a headless run lays out on (default 540x960)");
    auto* safeAreaOpt = cli.add_option("--safe-area", safeArea, "Safe-area insets T,R,B,L in pixels, as a notched phone has (default none)");
    std::string record, replay;
    auto* recordOpt = cli.add_option("--record", record, "Write the run (seed, content version, every input, a state hash each second) to FILE; runs on the fixed clock");
    auto* replayOpt = cli.add_option("--replay", replay, "Play the run recorded in FILE and check that it comes out the same (exit 1 if not)");
    recordOpt->excludes(levelsOpt);
    // A recording brings its own scene, seed and length, so options that would set them are
    // refused beside it. The loop looks names up and must stay below the declaration of each
    // option listed.
    for (const char* taken : {"--scene", "--seed", "--frames", "--seconds", "--screenshot", "--autoplay", "--record"})
        replayOpt->excludes(cli.get_option(taken));

    // Checks that need several options, or the file system, run after parse. They throw
    // ValidationError, a kind of ParseError, and so end in the same one-line message and exit
    // status as CLI11's own errors.
    try {
        cli.parse(argc, argv);
        if (*sceneOpt && !cd::isSafeContentName(scene))
            throw CLI::ValidationError("--scene", "\"" + scene + "\" is not a scene name (letters, digits, '_', '-', '.')");
        if (!options.contentRoot.empty() && !std::filesystem::is_directory(options.contentRoot))
            throw CLI::ValidationError("--content", options.contentRoot.string() + " is not a folder");
        if (*leaderboardOpt && !cd::validLeaderboardUrl(options.leaderboardUrl))
            throw CLI::ValidationError("--leaderboard-url", "\"" + options.leaderboardUrl + "\" is not http://host or http://host:port");
        // These two only receive the parsed range for the test; the batch further down parses the
        // text again into its own fields.
        int first = 0, last = 0;
        if (*levelsOpt && !cd::parseLevelRange(levels, first, last))
            throw CLI::ValidationError("--levels", "\"" + levels + "\" is not a level or a range of levels such as 1-25");
        std::vector<cd::NamedSkill> skills;
        // Several skills make sense only for a batch, so "novice,expert" is refused without
        // --levels. The default "expert" goes through this check as well.
        if (!cd::parseSkills(skill, skills) || (skills.size() > 1 && !*levelsOpt))
            throw CLI::ValidationError("--skill", "\"" + skill + "\" is not novice, average or expert" +
                                                      (*levelsOpt ? std::string(", a list of them, or all") : std::string()));
        if (*windowSizeOpt) {
            const auto shape = cd::parseScreenSize(windowSize);
            if (!shape) throw CLI::ValidationError("--window-size", "\"" + windowSize + "\" is not a size WxH from 64x64 to 8192x8192");
            options.screen.width = shape->width;
            options.screen.height = shape->height;
        }
        if (*safeAreaOpt) {
            const auto insets = cd::parseSafeInsets(safeArea);
            if (!insets) throw CLI::ValidationError("--safe-area", "\"" + safeArea + "\" is not four insets T,R,B,L in pixels");
            // The insets are judged against the screen size, so --window-size has to be applied
            // first; without it the default size in options.screen is used.
            if (const std::string problem = cd::insetsProblem(*insets, options.screen.width, options.screen.height); !problem.empty())
                throw CLI::ValidationError("--safe-area", problem);
            options.screen.insets = *insets;
        }
        if (*screenshotOpt) {
            // A bare name such as shot.png has an empty parent path, which is no folder; making it
            // absolute first yields the current folder.
            const auto folder = std::filesystem::absolute(screenshot).parent_path();
            if (!std::filesystem::is_directory(folder)) throw CLI::ValidationError("--screenshot", folder.string() + " is not a folder");
        }
        if (*recordOpt) {
            const auto folder = std::filesystem::absolute(record).parent_path();
            if (!std::filesystem::is_directory(folder)) throw CLI::ValidationError("--record", folder.string() + " is not a folder");
        }
        if (*replayOpt && !std::filesystem::is_regular_file(replay))
            throw CLI::ValidationError("--replay", "\"" + replay + "\" is not a file");
    } catch (const CLI::CallForHelp&) {
        // CallForHelp also derives from ParseError, so this handler has to come first, or --help
        // would be reported as an error with status 2.
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "copperdrake: %s (see --help)\n", e.what());
        return 2;
    }

    // The content check takes precedence over a batch or a game, but only once the whole command
    // line has passed its checks.
    if (checkOnly) return checkContentAndReport(options.contentRoot);
    if (*levelsOpt) {
        // The batch gets just the settings copied here; other options, such as --frames, do not
        // reach it.
        cd::AutoplayOptions batch;
        batch.contentRoot = options.contentRoot;
        batch.tries = tries;
        batch.seed = options.seed;
        cd::parseSkills(skill, batch.skills);
        batch.workers = int(jobs);
        batch.screen = options.screen;
        cd::parseLevelRange(levels, batch.firstLevel, batch.lastLevel);
        return cd::runAutoplay(batch);
    }
    options.autoplay = autoplay;
    // The dereference relies on the skill check above. A list of skills cannot get here, because
    // it needs --levels, which has already returned.
    if (*skillOpt) options.skill = *cd::BotSkill::named(skill);
    if (*sceneOpt) options.scene = scene;
    if (*framesOpt) options.frames = frames;
    if (*secondsOpt) options.seconds = seconds;
    if (*screenshotOpt) options.screenshot = screenshot;
    if (*recordOpt) options.record = record;
    if (*replayOpt) options.replay = replay;
    return cd::runGame(options);
}
