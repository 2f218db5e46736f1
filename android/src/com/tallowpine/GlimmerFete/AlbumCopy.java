package com.tallowpine.GlimmerFete;

import android.content.ContentResolver;
import android.content.ContentValues;
import android.net.Uri;
import android.os.Environment;
import android.provider.MediaStore;
import android.util.Log;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** Copies the game's captured picture into the device's photo album through the MediaStore. */
final class AlbumCopy {
    private static final String TAG = "GlimmerFete";
    private static final String ALBUM = Environment.DIRECTORY_PICTURES + "/GlimmerFete";

    private AlbumCopy() {}

    /**
     * Adds {@code source} to the album as {@code displayName}. The entry stays pending (invisible
     * to the gallery) until the copy is complete, and is removed again when the copy fails, so the
     * album never shows half a picture. Needs no storage permission from Android 10 on: an app may
     * always add its own pictures.
     */
    static boolean copy(ContentResolver resolver, File source, String displayName) {
        ContentValues values = new ContentValues();
        values.put(MediaStore.MediaColumns.DISPLAY_NAME, displayName);
        values.put(MediaStore.MediaColumns.MIME_TYPE, "image/png");
        values.put(MediaStore.MediaColumns.RELATIVE_PATH, ALBUM);
        values.put(MediaStore.MediaColumns.IS_PENDING, 1);
        Uri collection = MediaStore.Images.Media.getContentUri(MediaStore.VOLUME_EXTERNAL_PRIMARY);
        Uri item = resolver.insert(collection, values);
        if (item == null) {
            Log.w(TAG, "album copy: the media store refused a new picture");
            return false;
        }
        // The game writes Image.png to a temporary file and renames it into place, so the stream
        // opened here reads one whole picture even if the next capture lands meanwhile.
        try (InputStream in = new FileInputStream(source);
                OutputStream out = resolver.openOutputStream(item)) {
            if (out == null) throw new IOException("no stream for " + item);
            byte[] buffer = new byte[64 * 1024];
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        } catch (IOException | SecurityException e) {
            Log.w(TAG, "album copy failed", e);
            resolver.delete(item, null, null);
            return false;
        }
        values.clear();
        values.put(MediaStore.MediaColumns.IS_PENDING, 0);
        resolver.update(item, values, null, null);
        return true;
    }
}
