"""The product build against a CEF binary distribution (CEF_ROOT), on a simulated one.

Builds client.exe for i686 against a distribution in the real layout made from the stand-in
(simulated_distribution.py), with the project's warnings as errors, installs it, and checks what
the build used and what the install folder holds.

    python3 distribution_build_test.py SOURCE_DIR RUNTIME_BUILD_DIR WORK_DIR [unittest args]

RUNTIME_BUILD_DIR is a finished win32-preset build (its libcef.dll and libraries go into the
distribution); WORK_DIR keeps the build between runs, so a run rebuilds only what changed.
"""

import filecmp
import json
import os
import shlex
import shutil
import subprocess
import sys
import unittest

import simulated_distribution as dist

SOURCE_DIR = RUNTIME_BUILD_DIR = WORK_DIR = None
TRIPLET = "i686-w64-mingw32"


def run(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)


def compiler_args(entry):
    """The compile command of a compile_commands.json entry, response files read in."""
    args = []
    for arg in shlex.split(entry["command"]):
        if arg.startswith("@"):
            with open(os.path.join(entry["directory"], arg[1:])) as f:
                args.extend(shlex.split(f.read()))
        else:
            args.append(arg)
    return args


class DistributionBuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dist = os.path.join(WORK_DIR, "cef_binary")
        cls.build = os.path.join(WORK_DIR, "build")
        cls.install = os.path.join(WORK_DIR, "install")
        dist.make(SOURCE_DIR, RUNTIME_BUILD_DIR, cls.dist)
        shutil.rmtree(cls.install, ignore_errors=True)
        steps = [
            ["cmake", "-S", SOURCE_DIR, "-B", cls.build, "-G", "Unix Makefiles",
             f"-DCMAKE_TOOLCHAIN_FILE={SOURCE_DIR}/cmake/toolchain-{TRIPLET}.cmake",
             "-DCMAKE_BUILD_TYPE=Release", f"-DCEF_ROOT={cls.dist}", f"-DCMAKE_INSTALL_PREFIX={cls.install}",
             "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
            ["cmake", "--build", cls.build, "--target", "client", "-j", str(os.cpu_count() or 1)],
            ["cmake", "--install", cls.build],
        ]
        for step in steps:
            result = run(step)
            if result.returncode != 0:
                raise AssertionError(f"{shlex.join(step)} failed:\n{result.stdout}")
        with open(os.path.join(cls.build, "compile_commands.json")) as f:
            cls.commands = {entry["file"]: entry for entry in json.load(f)}

    def commands_under(self, folder):
        prefix = os.path.join(folder, "")
        return {path: entry for path, entry in self.commands.items() if path.startswith(prefix)}

    def test_shell_sees_distribution_headers_as_system_headers_with_warnings_as_errors(self):
        shell = self.commands_under(os.path.join(SOURCE_DIR, "src"))
        self.assertIn(os.path.join(SOURCE_DIR, "src/app/client_main.cc"), shell)
        for path, entry in shell.items():
            args = compiler_args(entry)
            with self.subTest(path=path):
                self.assertIn("-Werror", args)
                self.assertIn(self.dist, [b for a, b in zip(args, args[1:]) if a == "-isystem"])
                self.assertNotIn(f"-I{self.dist}", args)
                self.assertNotIn(self.dist, [b for a, b in zip(args, args[1:]) if a == "-I"])

    def test_unclean_header_breaks_the_shell_build_as_an_ordinary_include_folder(self):
        # The command that built the entry point, with the distribution as an ordinary folder.
        entry = self.commands[os.path.join(SOURCE_DIR, "src/app/client_main.cc")]
        args = compiler_args(entry)
        ordinary = []
        skip = 0
        for i, arg in enumerate(args):
            if skip:
                skip -= 1
            elif arg in ("-o", "-MT", "-MF"):
                skip = 1
            elif arg in ("-c", "-MD"):
                pass
            elif arg == "-isystem" and args[i + 1] == self.dist:
                ordinary.append(f"-I{self.dist}")
                skip = 1
            else:
                ordinary.append(arg)
        result = run(ordinary + ["-fsyntax-only"], cwd=entry["directory"])
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertIn(dist.UNCLEAN_HEADER.split("/")[-1], result.stdout)
        for warning in dist.UNCLEAN_HEADER_WARNINGS:
            self.assertIn(f"-Werror={warning}", result.stdout)

    def test_wrapper_is_built_from_the_distribution_sources_without_our_warnings(self):
        wrapper_dir = os.path.join(self.dist, "libcef_dll")
        sources = {os.path.join(root, name) for root, _, names in os.walk(wrapper_dir)
                   for name in names if name.endswith(".cc")}
        built = self.commands_under(wrapper_dir)
        self.assertEqual(set(built), sources)
        for path, entry in built.items():
            args = compiler_args(entry)
            with self.subTest(path=path):
                self.assertNotIn("-Werror", args)
                self.assertIn("-DWRAPPING_CEF_SHARED", args)

    def test_install_puts_the_runtime_files_beside_client_exe(self):
        installed = {os.path.relpath(os.path.join(root, name), self.install)
                     for root, _, names in os.walk(self.install) for name in names}
        expected = {"client.exe", "libcef.dll", *dist.RELEASE_PLACEHOLDERS, *dist.RESOURCES}
        self.assertEqual(installed, expected)  # no import or static library, nothing of Debug/
        self.assertTrue(filecmp.cmp(os.path.join(self.install, "libcef.dll"),
                                    os.path.join(self.dist, "Release", "libcef.dll"), shallow=False))

    def test_client_exe_is_32_bit_and_links_libcef_and_the_sandbox(self):
        result = run([f"{TRIPLET}-objdump", "-p", os.path.join(self.install, "client.exe")])
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("file format pei-i386", result.stdout)
        self.assertIn("DLL Name: libcef.dll", result.stdout)
        self.assertIn("[Ordinal/Name Pointer] Table", result.stdout)
        exports = result.stdout.split("[Ordinal/Name Pointer] Table", 1)[1]
        for name in ("IsSandboxedProcess", "GetHandleVerifier"):
            self.assertIn(name, exports)


if __name__ == "__main__":
    SOURCE_DIR, RUNTIME_BUILD_DIR, WORK_DIR = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
