#pragma once
// The renderer's GLSL 3.30 programs.
//
// The surface shader draws every mesh, the terrain, lines, blob shadows and
// particles, one at a time or as instanced copies (attributes 3 and 4: the
// copy's place and scale, the sine and cosine of its turn about +Y): material
// colour times vertex colour, one directional light with a sky-tinted ambient,
// a highlight and, on glossy paint, a touch of the sky (or unlit), then haze
// and fog, all per vertex because a software rasteriser has few cycles per
// pixel. Built in variants, as a software rasteriser runs both sides of every
// branch: SHADOWS also looks up the sun's shadow map per pixel (hardware depth
// compare, 1 or 4 taps; without, a pixel only takes its interpolated colour),
// INSTANCED places copies, SKY_REFLECT mirrors the sky. WithDefine() makes them;
// WithShadowLookup() puts in the lookup the surface and decal shaders share.
// The depth shader draws the shadow casters into the sun's shadow map; the
// decal shader darkens a patch of ground under a vehicle where the map has
// its shadow (medium quality, where the other surfaces do not look it up).
// The water shader draws water sheets: ripples, a fresnel mix of the sky's
// colour into the water's, and the sun's glint, per pixel (a sheet is one quad).
// The sky shader fills the background with a gradient, the sun and drifting
// clouds (one or two lookups of a tiling noise texture made at start), from a
// triangle that covers the screen.

#include <string>

namespace shaders {

/// `source` (which starts with its #version line) with `lines` after that line.
inline std::string AfterVersion(const std::string& source, const std::string& lines) {
    std::string s = source;
    return s.insert(s.find('\n') + 1, lines);
}

/// `source` with `#define name` after its #version line.
inline std::string WithDefine(const std::string& source, const char* name) {
    return AfterVersion(source, std::string("#define ") + name + "\n");
}

/// The sun's shadow-map lookup the surface and decal fragment shaders share: how lit a point of
/// the map's texture space is, 0..1, from 1 or 4 hardware depth-compared taps.
inline constexpr const char* kShadowLookup = R"(uniform int uShadowTaps;    // 1 or 4
uniform float uShadowTexel; // one texel of the map, in texture space
uniform sampler2DShadow uShadowMap;
float SunLit(vec3 at) {
    if (uShadowTaps > 1) {
        float o = uShadowTexel * 0.75;
        return 0.25 * (texture(uShadowMap, at + vec3(-o, -o, 0.0)) + texture(uShadowMap, at + vec3(o, -o, 0.0)) +
                       texture(uShadowMap, at + vec3(-o, o, 0.0)) + texture(uShadowMap, at + vec3(o, o, 0.0)));
    }
    return texture(uShadowMap, at);
}
)";

/// A fragment shader that calls SunLit(), with the lookup put in.
inline std::string WithShadowLookup(const char* source) { return AfterVersion(source, kShadowLookup); }

inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aInstance;   // copy's place (object space) and scale
layout(location = 4) in vec2 aInstanceYaw; // sine and cosine of its turn about +Y
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform float uInstanceFar;  // copies further than this from the camera are dropped (m); 0: none
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uSpecular;
uniform float uSkyReflect;  // 0..1: how much of the sky glossy surfaces mirror
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uCameraPos;
uniform int uFogMode;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFadeStart;   // the draw distance's fade into the fog colour (m); end 0: none
uniform float uFadeEnd;
uniform float uHaze;        // haze per metre (ln 2 over the half distance); 0: none
uniform vec3 uFogColor;
uniform vec3 uHazeColor;
uniform mat4 uShadowMatrix; // world to shadow-map texture space
uniform float uShadowBias;  // normal offset of the lookup (m)
// Haze and fog are linear in the colour, so they are folded into what is passed on: the
// fewer values a software rasteriser interpolates per pixel, the better.
#ifdef SHADOWS
out vec4 vColor;            // what the sun does not reach (ambient, emission, reflection), and alpha
out vec3 vSun;              // what the sun adds where it is not shadowed
out vec3 vShadow;
#else
out vec4 vColor;
#endif
void main() {
    vec3 p = aPosition;
    vec3 nrm = aNormal;
    bool dropped = false;
#ifdef INSTANCED
    {
        float s = aInstanceYaw.x, c = aInstanceYaw.y;
        p = vec3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c) * aInstance.w + aInstance.xyz;
        nrm = vec3(nrm.x * c + nrm.z * s, nrm.y, -nrm.x * s + nrm.z * c);
        if (uInstanceFar > 0.0) {
            vec3 origin = (uModel * vec4(aInstance.xyz, 1.0)).xyz;
            dropped = distance(origin, uCameraPos) > uInstanceFar;
        }
    }
#endif
    vec4 world = uModel * vec4(p, 1.0);
    vec4 base = uColor * aColor;
    vec3 toEye = uCameraPos - world.xyz;
    vec3 n = vec3(0.0, 1.0, 0.0);
    vec3 shade = base.rgb;
    vec3 sun = vec3(0.0);
    if (uLit == 1) {
        n = normalize(uNormalMatrix * nrm);
        vec3 v = normalize(toEye);
        if (dot(n, v) < 0.0) n = -n;  // planes and open meshes seen from behind
        vec3 l = -uLightDir;
        float diffuse = max(dot(n, l), 0.0);
        vec3 ambient = uAmbient * (0.75 + 0.35 * n.y);
        float shine = uSpecular > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 8.0 + 56.0 * uSpecular) * uSpecular : 0.0;
        shade = base.rgb * ambient;
        sun = (base.rgb * diffuse + shine) * uLightColor;
#ifdef SKY_REFLECT
        {
            vec3 r = reflect(-v, n);
            vec3 sky = mix(uHorizon, uZenith, clamp(r.y, 0.0, 1.0));
            float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
            float mirror = uSkyReflect * clamp((uSpecular - 0.3) * 3.0, 0.0, 1.0);
            shade = mix(shade, sky * (0.6 + 0.4 * max(r.y, 0.0)), mirror * fresnel * 0.6);
        }
#endif
    }
    shade += uEmission;
    float d = length(toEye);
    float visible = 1.0;
    if (uFogMode == 1) visible = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) visible = exp(-uFogDensity * d);
    else if (uFogMode == 3) visible = exp(-(uFogDensity * d) * (uFogDensity * d));
    if (uFadeEnd > 0.0) visible *= clamp((uFadeEnd - d) / max(uFadeEnd - uFadeStart, 0.001), 0.0, 1.0);
    float clear = exp(-uHaze * d);
    shade = mix(uFogColor, mix(uHazeColor, shade, clear), visible);
    sun *= clear * visible;
#ifdef SHADOWS
    vColor = vec4(shade, base.a);
    vSun = sun;
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowBias, 1.0)).xyz;
#else
    vColor = vec4(shade + sun, base.a);
#endif
    gl_Position = dropped ? vec4(0.0, 0.0, -2.0, 1.0) : uViewProj * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(#version 330 core
#ifdef SHADOWS
in vec4 vColor;
in vec3 vSun;
in vec3 vShadow;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWS
    float lit = SunLit(vShadow);
    // Shadows keep some of the sun: the sky and the ground around light them too.
    fragColor = vec4(vColor.rgb + vSun * (0.35 + 0.65 * lit), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aInstance;
layout(location = 4) in vec2 aInstanceYaw;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform int uInstanced;
void main() {
    vec3 p = aPosition;
    if (uInstanced == 1) {
        float s = aInstanceYaw.x, c = aInstanceYaw.y;
        p = vec3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c) * aInstance.w + aInstance.xyz;
    }
    gl_Position = uViewProj * (uModel * vec4(p, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vShadow = (uShadowMatrix * world).xyz;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kDecalFragment = R"(#version 330 core
in vec3 vShadow;
uniform float uStrength;    // opacity of full shadow
out vec4 fragColor;
void main() {
    float lit = SunLit(vShadow);
    if (lit > 0.99) discard;
    fragColor = vec4(0.0, 0.0, 0.0, (1.0 - lit) * uStrength);
}
)";

inline constexpr const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kWaterFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uHazeColor;
uniform int uFogMode;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFadeStart;
uniform float uFadeEnd;
uniform float uHaze;
uniform float uTime;        // seconds, for the ripples' drift
uniform float uRipples;     // 0: a still sheet
out vec4 fragColor;
void main() {
    vec3 toEye = uCameraPos - vWorld;
    float d = length(toEye);
    vec3 v = toEye / max(d, 0.001);
    vec2 p = vWorld.xz;
    // Two crossing sets of waves; their slopes tilt the normal. Fainter far off, where they would shimmer.
    float k = uRipples / (1.0 + d * 0.02);
    vec2 slope = vec2(cos(p.x * 0.9 + p.y * 0.4 + uTime * 1.3), cos(p.x * -0.5 + p.y * 1.1 + uTime * 1.7)) * 0.5 +
                 vec2(cos(p.y * 2.3 - uTime * 2.1), cos(p.x * 2.7 + uTime * 1.9)) * 0.22;
    vec3 n = normalize(vec3(slope.x * k * 0.35, 1.0, slope.y * k * 0.35));
    float cosView = max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - cosView, 5.0);
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uHorizon, uZenith, clamp(r.y * 1.5, 0.0, 1.0));
    vec3 l = -uLightDir;
    vec3 body = uColor.rgb * (uAmbient + uLightColor * max(dot(n, l), 0.0) * 0.6);
    float glint = pow(max(dot(r, l), 0.0), 180.0) * 2.0;
    vec3 c = mix(body, sky, fresnel) + uLightColor * glint;
    float alpha = mix(uColor.a, 1.0, fresnel);
    float visible = 1.0;
    if (uFogMode == 1) visible = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) visible = exp(-uFogDensity * d);
    else if (uFogMode == 3) visible = exp(-(uFogDensity * d) * (uFogDensity * d));
    if (uFadeEnd > 0.0) visible *= clamp((uFadeEnd - d) / max(uFadeEnd - uFadeStart, 0.001), 0.0, 1.0);
    c = mix(uHazeColor, c, exp(-uHaze * d));
    fragColor = vec4(mix(uFogColor, c, visible), alpha);
}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole viewport: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;       // towards the sun
uniform vec3 uSunColor;
uniform float uHaze;        // 0..1: how much of the sky near the horizon is fog
uniform vec3 uFogColor;
uniform float uSunGlow;     // 0: no sun disc or glow (low quality)
uniform float uClouds;      // 0: a clear sky; 1: one layer; 2: two layers drifting apart
uniform float uTime;        // seconds, for the clouds' drift
uniform sampler2D uCloudMap; // tiling cloud noise, 0..1
out vec4 fragColor;

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = dir.y;
    vec3 sky = up > 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                        : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    if (uSunGlow > 0.0) {
        float s = max(dot(dir, uSunDir), 0.0);
        sky += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 12.0) * 0.18);
    }
    if (uClouds > 0.0 && up > 0.01) {
        // A cloud deck overhead, seen through: its pattern stretches towards the horizon.
        vec2 at = dir.xz / (up + 0.08) * 0.35 + vec2(uTime * 0.0025, uTime * 0.001);
        float n = texture(uCloudMap, at).r;
        if (uClouds > 1.5) n = n * 0.7 + texture(uCloudMap, at * 2.7 + vec2(0.31, uTime * 0.002)).r * 0.3;
        float cover = smoothstep(0.5, 0.75, n) * smoothstep(0.01, 0.18, up);
        float s = max(dot(dir, uSunDir), 0.0);
        vec3 cloud = mix(vec3(0.78, 0.80, 0.85), vec3(1.0, 0.99, 0.96), smoothstep(0.5, 0.9, n)) + uSunColor * pow(s, 8.0) * 0.25;
        sky = mix(sky, cloud, cover * 0.9);
    }
    float haze = uHaze * (1.0 - smoothstep(0.0, 0.35, abs(up)));
    sky = mix(sky, uFogColor, haze);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace shaders
