// The walk in one direction cannot see the other: a right-to-left walk's controls and arrows are
// judged against the positions and turns the left-to-right walk left in a file.
#include "DemoWalk.hpp"

#include "ScreenCheck.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace kartova::host {

bool DemoWalk::writeFrameControls(const std::vector<FrameControls>& frames, const std::filesystem::path& file) {
    nlohmann::json pictures = nlohmann::json::array();
    for (const auto& frame : frames) {
        nlohmann::json controls = nlohmann::json::array();
        for (const auto& control : frame.controls) controls.push_back({{"path", control.path}, {"across", control.across}});
        nlohmann::json icons = nlohmann::json::array();
        for (const auto& icon : frame.icons) {
            icons.push_back({{"path", icon.path}, {"across", icon.across}, {"turned", icon.turned}});
        }
        pictures.push_back({{"frame", frame.frame}, {"controls", std::move(controls)}, {"icons", std::move(icons)}});
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    auto beside = file;
    beside += ".part";
    {
        std::ofstream out(beside, std::ios::trunc);
        out << nlohmann::json{{"frames", std::move(pictures)}}.dump(1) << '\n';
        if (!out.flush()) return false;
    }
    std::filesystem::rename(beside, file, error);
    return !error;
}

std::optional<std::vector<DemoWalk::FrameControls>> DemoWalk::readFrameControls(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("frames") || !document["frames"].is_array()) return std::nullopt;
    std::vector<FrameControls> frames;
    try {
        for (const auto& picture : document["frames"]) {
            FrameControls frame{picture.at("frame").get<std::string>(), {}};
            for (const auto& control : picture.at("controls")) {
                frame.controls.push_back({control.at("path").get<std::string>(), control.at("across").get<double>()});
            }
            for (const auto& icon : picture.at("icons")) {
                frame.icons.push_back({icon.at("path").get<std::string>(), icon.at("across").get<double>(),
                                       icon.at("turned").get<bool>()});
            }
            frames.push_back(std::move(frame));
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return frames;
}

DemoWalk::MirroringComparison DemoWalk::compareMirroring(const std::vector<FrameControls>& leftToRight,
                                                         const std::vector<FrameControls>& rightToLeft) {
    std::map<std::string, const FrameControls*> twins;
    for (const auto& frame : leftToRight) twins.insert_or_assign(frame.frame, &frame);
    MirroringComparison comparison;
    for (const auto& frame : rightToLeft) {
        const auto twin = twins.find(frame.frame);
        if (twin == twins.end()) {
            comparison.unpairedFrames.push_back(frame.frame);
            continue;
        }
        ++comparison.framesPaired;
        std::set<std::string> before;
        for (const auto& control : twin->second->controls) before.insert(control.path);
        for (const auto& control : frame.controls) comparison.controlsPaired += before.count(control.path);
        std::set<std::string> iconsBefore;
        for (const auto& icon : twin->second->icons) iconsBefore.insert(icon.path);
        for (const auto& icon : frame.icons) comparison.iconsPaired += iconsBefore.count(icon.path);
        for (auto& finding : tools::checkControlMirroring(twin->second->controls, frame.controls)) {
            comparison.findings.push_back({frame.frame, std::move(finding)});
        }
        for (auto& finding : tools::checkIconMirroring(twin->second->icons, frame.icons)) {
            comparison.findings.push_back({frame.frame, std::move(finding)});
        }
    }
    return comparison;
}

}  // namespace kartova::host
