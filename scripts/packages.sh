# Sourced by the set-up scripts: installs the Debian packages named in
# "$@" that are missing, as root or through sudo.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            echo "Install them as root, then run this command again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# To build and run the viewer: the compiler and Qt (with the header that
# tells what a platform plugin can show), Mesa's GL and GLU, EGL (with
# Mesa's, for pictures drawn without a display), XCB's header for Qt's X
# connection, Qt's window-system plugins, a font for the captions and the
# joints' labels, with FreeType and fontconfig to find and draw it, and the
# encoders of the pictures written without a window: libpng, libjpeg-turbo,
# giflib and libwebp.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-base-private-dev libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri
                libegl-dev libxcb1-dev qt6-qpa-plugins fonts-dejavu-core libfreetype-dev libfontconfig-dev
                libpng-dev libjpeg62-turbo-dev libgif-dev libwebp-dev)
# To run the suite headless and check the install and the Debian package:
# an X server and input, Wayland, the accessibility bus with its client
# library and a session bus to start it on, desktop-entry, AppStream and man
# page checks, what CPack and lintian need (file, dpkg-dev), clazy for the
# static checks, Debian's screen reader with its speech and a window
# manager, to hear what a blind user hears, and decoders apart from the
# program's encoders (ImageMagick, libwebp's tools), and the GIF optimiser
# its animations are measured against; and the programs the exported scene
# is read by: Node.js with npm, which installs the Khronos glTF validator
# and three.js pinned in tests/package-lock.json, Chromium, the browser
# three.js draws it in, assimp's command-line tool, f3d, and jq, which the
# README's way to OBJ and STL takes the light out with; xclip, to read
# the view the window copies as another program pastes it, with XCB's
# XFixes header, to count the times the window takes the clipboard; ffmpeg,
# which makes the README's video of a series; tesseract, which reads the
# joints' labels; acl and attr, to give the files a picture replaces an ACL
# and attributes to keep; Python, whose json reads the pose file as a second
# reader beside jq; and Blender, which imports the scene (rigged or not),
# poses and renders it headless, with NumPy, which its glTF importer needs
# and Debian's package does not bring.
TEST_PACKAGES=(xvfb xauth xdotool weston qt6-wayland at-spi2-core libatspi2.0-dev pkg-config
               dbus-daemon dbus-bin desktop-file-utils appstream man-db file dpkg-dev lintian clazy
               orca speech-dispatcher speech-dispatcher-espeak-ng libao4 openbox procps imagemagick webp
               gifsicle nodejs chromium assimp-utils f3d jq xclip libxcb-xfixes0-dev ffmpeg tesseract-ocr acl
               attr python3 blender python3-numpy)
# A Node.js from elsewhere brings its own npm, which Debian's npm conflicts with.
if ! command -v npm >/dev/null 2>&1; then
    TEST_PACKAGES+=(npm)
fi
