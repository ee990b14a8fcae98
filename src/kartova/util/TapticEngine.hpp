#pragma once

#include <any>

namespace kartova {

/// Haptic feedback through the platform's generators: one object per kind of feedback, each
/// holding a prepared generator so that a feedback plays without delay. Systems before version
/// 10 have no generators: the objects then hold none and every operation does nothing.
class TapticEngine {
public:
    class Impact {
    public:
        enum class ImpactStyle { light, medium, heavy };

        /// A light impact generator, prepared (none before version 10).
        Impact();
        virtual ~Impact() = default;

        ImpactStyle style = ImpactStyle::light;
        /// A std::shared_ptr<haptics::ImpactFeedbackGenerator>, or empty.
        std::any generator;

        /// Plays an impact of `style`; another style than the last replaces the generator.
        virtual void feedback(ImpactStyle impactStyle);
        virtual void prepare(ImpactStyle impactStyle);

    private:
        void switchStyle(ImpactStyle impactStyle);
    };

    class Selection {
    public:
        /// A selection generator, prepared (none before version 10).
        Selection();
        virtual ~Selection() = default;

        /// A std::shared_ptr<haptics::SelectionFeedbackGenerator>, or empty.
        std::any generator;

        virtual void feedback();
        virtual void prepare();
    };

    class Notification {
    public:
        enum class NotificationType { success, warning, error };

        /// A notification generator, prepared (none before version 10).
        Notification();
        virtual ~Notification() = default;

        /// A std::shared_ptr<haptics::NotificationFeedbackGenerator>, or empty.
        std::any generator;

        virtual void feedback(NotificationType type);
        virtual void prepare();
    };

    /// The process's objects, each made on first use (fresh after the shared instances reset).
    static Impact& impact();
    static Selection& selection();
    static Notification& notification();

    /// Whether the running system has feedback generators: major version 10 or later.
    static bool systemHasGenerators();
};

}  // namespace kartova
