#pragma once

#include "platform/scene/ClassInfo.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace cd {

// Scene data names enum values by text; a type opts in with an EnumNames specialisation
// and then works as a field, with a load error that lists the names it accepts.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; EnumNames<E>::typeName; };

template <NamedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
    static std::string typeName() { return std::string(EnumNames<E>::typeName); }
    static FieldError decode(const Value& v, E& out, DecodeContext&)
    {
        std::string accepted;
        for (const auto& [name, value] : EnumNames<E>::names) {
            if (v.isString() && v.asString() == name) {
                out = value;
                return std::nullopt;
            }
            accepted += (accepted.empty() ? "" : ", ") + std::string(name);
        }
        const std::string got = v.isString() ? "\"" + v.asString() + "\"" : std::string(v.kindName());
        return "expected one of " + accepted + ", got " + got;
    }
};

// Where a text sits in its rectangle.
enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::string_view typeName = "alignment";
    static constexpr std::array<std::pair<std::string_view, TextAlignment>, 9> names{{
        {"UpperLeft", TextAlignment::UpperLeft},
        {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},
        {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter},
        {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},
        {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    }};
};

// How much of an image shows, by `fillAmount`.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::string_view typeName = "fill method";
    static constexpr std::array<std::pair<std::string_view, FillMethod>, 4> names{{
        {"None", FillMethod::None},
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360},
    }};
};

// Where the fill starts. Horizontal fills take Left or Right, vertical ones Bottom or
// Top, radial ones any of the four (the sweep starts at that edge's middle). Unset
// means Left, Bottom and Top respectively.
enum class FillOrigin { Unset, Left, Right, Bottom, Top };

template <>
struct EnumNames<FillOrigin> {
    static constexpr std::string_view typeName = "fill origin";
    static constexpr std::array<std::pair<std::string_view, FillOrigin>, 4> names{{
        {"Left", FillOrigin::Left},
        {"Right", FillOrigin::Right},
        {"Bottom", FillOrigin::Bottom},
        {"Top", FillOrigin::Top},
    }};
};

// Where a canvas draws: over the screen, or standing in the 3D world (see Canvas).
enum class CanvasRenderMode { ScreenSpace, World };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::string_view typeName = "canvas render mode";
    static constexpr std::array<std::pair<std::string_view, CanvasRenderMode>, 2> names{{
        {"ScreenSpace", CanvasRenderMode::ScreenSpace},
        {"World", CanvasRenderMode::World},
    }};
};

} // namespace cd
