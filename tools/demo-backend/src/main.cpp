// demo-backend --data <folder> [--port <port>] [--host <address>] [--sms-code <code>]
//              [--events-path <path>] [--catalogue <catalogue database file>]
//              [--catalogue-files <folder written by catalog-generator>] [--languages <list>]
//              [--returning-shopper <mobile number>] [--hold-catalogue]
// Serves the loopback backend until SIGINT or SIGTERM; prints its base address on start. SIGUSR1
// stops serving (connections are refused) and SIGUSR2 serves again on the same port, so a client
// can be shown the backend going away for a moment. With --hold-catalogue the answer to the
// catalogue snapshot's download waits until SIGRTMIN, so a client can be drawn while it downloads.
// The
// events service takes the key of the KARTOVA_EVENTS_KEY environment variable (no key: it
// refuses every upload). With a catalogue file, "carts/price" prices baskets from it; with a
// catalogue folder, the SDK downloads that catalogue from here.
#include "demobackend/DemoBackend.hpp"
#include "demobackend/EventsService.hpp"
#include "demobackend/PriceService.hpp"

#include <chrono>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: demo-backend --data <folder> [--port <port>] [--host <address>] [--sms-code <code>]\n"
    "                    [--events-path <path>] [--catalogue <file>] [--catalogue-files <folder>]\n"
    "                    [--languages <list>] [--returning-shopper <mobile number>] [--hold-catalogue]\n"
    "       demo-backend --help\n"
    "Serves the loopback backend from the fixture folder until SIGINT or SIGTERM (port 0: the system\n"
    "picks one; the address served is printed on start). --catalogue prices baskets from a catalogue\n"
    "database file; --catalogue-files serves the catalogue folder catalog-generator wrote; --languages\n"
    "replaces the configuration's languages (\"en,he\": the application speaks the first);\n"
    "--returning-shopper gives the account of that mobile number (\"+972528463172\") a saved home\n"
    "address served by the catalogue's default store and a saved payment card. SIGUSR1 stops\n"
    "serving, SIGUSR2 serves again. --hold-catalogue keeps the answer to the catalogue snapshot's\n"
    "download waiting until SIGRTMIN.\n";

int fail(const std::string& message) {
    std::cerr << "demo-backend: " << message << " (demo-backend --help shows the usage)\n";
    return 2;
}

bool takesValue(std::string_view arg) {
    for (const char* option : {"--data", "--port", "--host", "--sms-code", "--events-path", "--catalogue",
                               "--catalogue-files", "--languages", "--returning-shopper"}) {
        if (arg == option) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    kartova::demo::BackendOptions options;
    options.port = 8080;
    std::optional<std::string> smsCode;
    std::optional<std::string> languages;
    std::optional<std::filesystem::path> catalogueFile;
    std::optional<std::string> returningShopper;
    kartova::demo::EventsServiceOptions events;
    bool holdCatalogue = false;
    if (const char* key = std::getenv("KARTOVA_EVENTS_KEY")) events.key = key;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--hold-catalogue") {
            holdCatalogue = true;
            continue;
        }
        if (!takesValue(arg)) return fail("unknown option " + std::string(arg));
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--data") {
            options.dataFolder = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return fail("bad port " + value);
            options.port = static_cast<int>(port);
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--sms-code") {
            smsCode = value;
        } else if (arg == "--events-path") {
            events.path = value;
        } else if (arg == "--catalogue") {
            catalogueFile = value;
        } else if (arg == "--catalogue-files") {
            options.catalogueFolder = value;
        } else if (arg == "--languages") {
            languages = value;
        } else if (arg == "--returning-shopper") {
            if (value.empty() || value.find_first_not_of("+0123456789") != std::string::npos) {
                return fail("bad mobile number " + value);
            }
            returningShopper = value;
        }
    }
    if (options.dataFolder.empty()) return fail("--data <folder> is required");
    if (!std::filesystem::is_directory(options.dataFolder)) {
        return fail("the data folder " + options.dataFolder.string() + " is not a folder");
    }

    // The signals are taken by sigwait below, not by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    sigaddset(&signals, SIGRTMIN);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    kartova::demo::DemoBackend backend(options);
    if (options.catalogueFolder && !backend.state().catalogue()) return 1;
    backend.addService(kartova::demo::makeEventsService(events, std::make_shared<kartova::demo::EventsLog>()));
    backend.state().setFixedSmsCode(smsCode);
    backend.state().setLanguages(languages);
    if (catalogueFile) {
        const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        auto prices = kartova::demo::loadPriceCatalogue(*catalogueFile, now);
        if (!prices) {
            std::cerr << "demo-backend: cannot read the catalogue " << *catalogueFile << "\n";
            return 1;
        }
        backend.addService(
            kartova::demo::makePriceService(std::make_shared<kartova::demo::PriceCatalogueStore>(std::move(*prices))));
    }
    if (returningShopper) {
        const auto& catalogue = backend.state().catalogue();
        const std::string store = catalogue && !catalogue->defaultStoreId.empty() ? catalogue->defaultStoreId : "1";
        // Its saved address is written in the language the application speaks, the list's first.
        const std::string language = languages && languages->starts_with("he") ? "he" : "en";
        if (!kartova::demo::addReturningShopper(backend.state(), *returningShopper, store, language)) {
            return fail("cannot make the account of " + *returningShopper);
        }
    }
    if (!backend.start()) {
        std::cerr << "demo-backend: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    if (holdCatalogue) {
        const auto& catalogue = backend.state().catalogue();
        if (!catalogue) return fail("--hold-catalogue needs --catalogue-files");
        backend.holdAnswers("/catalog/db/v3/" + std::to_string(catalogue->version) + ".zip");
    }
    std::cout << "demo-backend: serving " << backend.baseURL() << " (API at " << backend.apiURL() << ")"
              << std::endl;
    bool serving = true;
    while (true) {
        int signal = 0;
        sigwait(&signals, &signal);
        if (signal == SIGRTMIN) {
            backend.releaseAnswers();
            std::cout << "demo-backend: the catalogue download goes on" << std::endl;
        } else if (signal == SIGUSR1) {
            if (serving) backend.stop();
            serving = false;
            std::cout << "demo-backend: stopped for a moment" << std::endl;
        } else if (signal == SIGUSR2) {
            if (!serving && !backend.start()) {
                std::cerr << "demo-backend: cannot listen again on " << backend.baseURL() << "\n";
                return 1;
            }
            serving = true;
            std::cout << "demo-backend: serving again" << std::endl;
        } else {
            break;
        }
    }
    backend.stop();
    return 0;
}
