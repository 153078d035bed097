#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators.
#   validate-desktop-files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
desktop-file-validate "$1/dist/linux/com.shiftform.Shiftform.desktop"
appstreamcli validate --no-net --pedantic "$2/dist/com.shiftform.Shiftform.metainfo.xml"
