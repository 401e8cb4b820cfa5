# Writes the C++ source that carries the two firmware images as text lines; run as a script
# (cmake -P) by the build with -DIMAGE15=<model DD hex> -DIMAGE20=<model EE hex> -DOUT=<cpp>.
cmake_minimum_required(VERSION 3.25)

set(text "// Generated from the robot firmware at build time; do not edit.\n")
string(APPEND text "#include \"robot/firmware/firmwareimages.h\"\n\nnamespace tovik {\n\nnamespace {\n")
foreach(kind 15 20)
  file(STRINGS ${IMAGE${kind}} lines NO_HEX_CONVERSION)
  string(APPEND text "\nconstexpr std::string_view kImage${kind}[] = {\n")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^:[0-9A-F]+$")
      message(FATAL_ERROR "${IMAGE${kind}}: not a HEX record: ${line}")
    endif()
    string(APPEND text "    \"${line}\",\n")
  endforeach()
  string(APPEND text "};\n")
endforeach()
string(APPEND text "
} // namespace

std::span<const std::string_view> BuiltInFirmware(int imageKind)
{
    if (imageKind == kFirmwareImageDD)
        return kImage15;
    if (imageKind == kFirmwareImageEE)
        return kImage20;
    return {};
}

} // namespace tovik
")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
