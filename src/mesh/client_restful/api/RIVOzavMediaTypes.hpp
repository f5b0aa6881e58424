#pragma once
// The media types the gateway and the configuration server speak.
inline constexpr const char* kRIVOzavModelMediaType = "application/vnd.zuzozev.vd08r16+json";
inline constexpr const char* kRIVOzavConfigMediaType = "application/vnd.zuzozev.config.v1+json";
inline constexpr const char* kRIVOzavJsonMediaType = "application/json";
inline constexpr const char* kRIVOzavOctetStreamMediaType = "application/octet-stream";
