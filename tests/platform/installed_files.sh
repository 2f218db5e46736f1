# Sourced by the install and package checks: `expect_installed ROOT` checks that the desktop
# game's files stand under ROOT (a prefix such as /usr, inside a temporary root).
expect_installed() {
    at=$1
    missing=0
    for f in bin/glimmerfete \
        share/applications/com.tallowpine.glimmerfete.desktop \
        share/metainfo/com.tallowpine.glimmerfete.metainfo.xml \
        share/icons/hicolor/48x48/apps/com.tallowpine.glimmerfete.png \
        share/icons/hicolor/64x64/apps/com.tallowpine.glimmerfete.png \
        share/icons/hicolor/128x128/apps/com.tallowpine.glimmerfete.png \
        share/icons/hicolor/256x256/apps/com.tallowpine.glimmerfete.png \
        share/icons/hicolor/512x512/apps/com.tallowpine.glimmerfete.png \
        share/glimmerfete/pack/main_bg.png \
        share/glimmerfete/autoplay/01-cake.play \
        share/doc/glimmerfete/copyright; do
        if [ ! -s "$at/$f" ]; then
            echo "missing after install: $f"
            missing=1
        fi
    done
    [ -x "$at/bin/glimmerfete" ] || { echo "bin/glimmerfete is not executable"; missing=1; }
    return $missing
}

# Plays the bundled autoplay with the installed binary; its pack and scripts must be the
# installed ones, found beside it.
expect_plays() {
    at=$1
    data=$(mktemp -d)
    out=$("$at/bin/glimmerfete" --headless --autoplay --data-dir "$data" 2>&1)
    rc=$?
    rm -rf "$data"
    echo "$out" | tail -n 3
    [ $rc -eq 0 ] || { echo "the installed game's autoplay exited $rc"; return 1; }
}
