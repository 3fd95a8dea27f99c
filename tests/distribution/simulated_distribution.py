"""A CEF 3.2623 binary distribution in the real layout, made from the stand-in runtime.

The headers and wrapper sources come from cef_standin/, libcef.dll with its import library and
the sandbox library from a mingw-w64 build of it; the other runtime files are placeholders. One
extra header, written as for MSVC and not clean under the project's GCC warnings, is included by
every public header, as the real distribution's headers are.
"""

import os
import shutil

# The extra header, relative to the distribution's folder, and what it holds.
UNCLEAN_HEADER = "include/internal/cef_msvc_style.h"
UNCLEAN_HEADER_TEXT = """\
// Written for MSVC, as the distribution's headers are: not clean under GCC's warnings.
#ifndef CEF_INCLUDE_INTERNAL_CEF_MSVC_STYLE_H_
#define CEF_INCLUDE_INTERNAL_CEF_MSVC_STYLE_H_
#pragma once

#pragma warning(push)
#pragma warning(disable : 4100)

class CefMsvcStyleRect {
 public:
  virtual int Area() const { return width * height; }
  void SetWidth(int width) { this->width = width; }
  int width;
  int height;
};

union CefMsvcStylePoint {
  struct {
    int x;
    int y;
  };
  long long packed;
};

#pragma warning(pop)

#endif  // CEF_INCLUDE_INTERNAL_CEF_MSVC_STYLE_H_
"""
# GCC's names for what the header breaks: an MSVC pragma, a virtual class without a virtual
# destructor, a parameter hiding a member, an anonymous struct.
UNCLEAN_HEADER_WARNINGS = ("unknown-pragmas", "non-virtual-dtor", "shadow", "pedantic")

# Every public header includes this one, so every one brings the extra header along.
_HOST_HEADER = "include/base/cef_build.h"

# Placeholders of the runtime files a 32-bit distribution has besides libcef.dll.
RELEASE_PLACEHOLDERS = ("d3dcompiler_43.dll", "d3dcompiler_47.dll", "libEGL.dll", "libGLESv2.dll",
                        "natives_blob.bin", "snapshot_blob.bin", "wow_helper.exe")
RESOURCES = ("cef.pak", "cef_100_percent.pak", "cef_200_percent.pak", "cef_extensions.pak",
             "devtools_resources.pak", "icudtl.dat", "locales/en-US.pak", "locales/zh-CN.pak")
# Libraries of the Debug folder that a Release build must not reach: not libraries at all.
DEBUG_PLACEHOLDERS = ("libcef.dll", "libcef.lib", "cef_sandbox.lib")


def make(source_dir, runtime_build_dir, target_dir):
    """Writes the distribution into target_dir (made anew).

    runtime_build_dir is a finished build of the stand-in (the win32 preset). Files keep the
    times of what they were made from, so a build against the distribution rebuilds only what
    changed since its last run.
    """
    shutil.rmtree(target_dir, ignore_errors=True)
    standin = os.path.join(source_dir, "cef_standin")
    shutil.copytree(os.path.join(standin, "include"), os.path.join(target_dir, "include"))
    shutil.copytree(os.path.join(standin, "libcef_dll"), os.path.join(target_dir, "libcef_dll"))
    _add_unclean_header(standin, target_dir)

    built = {"libcef.dll": "bin/libcef.dll", "libcef.lib": "lib/libcef.dll.a",
             "cef_sandbox.lib": "lib/libcef_sandbox.a"}
    for name, path in built.items():
        origin = os.path.join(runtime_build_dir, path)
        if not os.path.isfile(origin):
            raise FileNotFoundError(f"{origin} is missing: build the win32 preset first")
        _copy(origin, os.path.join(target_dir, "Release", name))
    for name in RELEASE_PLACEHOLDERS:
        _placeholder(os.path.join(target_dir, "Release", name), f"Release {name}")
    for name in RESOURCES:
        _placeholder(os.path.join(target_dir, "Resources", name), f"Resources {name}")
    for name in DEBUG_PLACEHOLDERS:
        _placeholder(os.path.join(target_dir, "Debug", name), f"Debug {name}")


def _add_unclean_header(standin, target_dir):
    with open(os.path.join(standin, _HOST_HEADER)) as f:
        host = f.read()
    guard_end = host.rindex("#endif")
    include = '#include "{}"\n\n'.format(UNCLEAN_HEADER)
    _write(os.path.join(target_dir, _HOST_HEADER), host[:guard_end] + include + host[guard_end:],
           os.path.join(standin, _HOST_HEADER), __file__)
    _write(os.path.join(target_dir, UNCLEAN_HEADER), UNCLEAN_HEADER_TEXT, __file__)


def _copy(origin, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(origin, target)


def _placeholder(path, text):
    _write(path, f"placeholder: {text}\n", __file__)


def _write(path, text, *made_from):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    newest = max(os.path.getmtime(origin) for origin in made_from)
    os.utime(path, (newest, newest))
