#pragma once
// The renderer's two GLSL 3.30 programs.
//
// The surface shader draws every mesh, the terrain, water, lines and blob
// shadows: material colour times vertex colour, one directional light with a
// sky-tinted ambient and a small highlight (or unlit), then fog by distance,
// all per vertex.
// The sky shader fills the background with a gradient and a sun, from a
// triangle that covers the screen.

namespace shaders {

inline constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uSpecular;
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;       // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFadeStart;   // the draw distance's fade into the fog colour (m); end 0: none
uniform float uFadeEnd;
out vec4 vColor;
out float vVisible;
void main() {
    // Lit per vertex: a software rasteriser has few cycles per pixel to spare.
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 base = uColor * aColor;
    vec3 color = base.rgb;
    vec3 toEye = uCameraPos - world.xyz;
    if (uLit == 1) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        vec3 v = normalize(toEye);
        if (dot(n, v) < 0.0) n = -n;  // planes and open meshes seen from behind
        vec3 l = -uLightDir;
        float diffuse = max(dot(n, l), 0.0);
        vec3 ambient = uAmbient * (0.75 + 0.35 * n.y);
        float shine = uSpecular > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * uSpecular : 0.0;
        color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * shine;
    }
    vColor = vec4(color + uEmission, base.a);
    float d = length(toEye);
    float visible = 1.0;
    if (uFogMode == 1) visible = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) visible = exp(-uFogDensity * d);
    else if (uFogMode == 3) visible = exp(-(uFogDensity * d) * (uFogDensity * d));
    if (uFadeEnd > 0.0) visible *= clamp((uFadeEnd - d) / max(uFadeEnd - uFadeStart, 0.001), 0.0, 1.0);
    vVisible = visible;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(#version 330 core
in vec4 vColor;
in float vVisible;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uFogColor, vColor.rgb, vVisible), vColor.a);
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
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = dir.y;
    vec3 sky = up > 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                        : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    float haze = uHaze * (1.0 - smoothstep(0.0, 0.35, abs(up)));
    sky = mix(sky, uFogColor, haze);
    if (uSunGlow > 0.0) {
        float s = max(dot(dir, uSunDir), 0.0);
        sky += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 12.0) * 0.18);
    }
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace shaders
