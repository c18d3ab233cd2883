# Sourced by the scripts that run the real program (the end-to-end tests and
# the measuring scripts).  The single-instance lock is the user's own, so a
# copy of the game the user is playing, another build tree's tests or a
# measuring script would otherwise meet the copies a script starts.
#
#   run_with_own_lock "$0" "$@"
# re-executes the calling script (once) in a private mount namespace where
# /run/user is a fresh, empty file system holding only the user's own private
# folder: every copy the script starts takes a lock of its own there, apart
# from every other copy on the machine, and the folder goes with the last
# process of the namespace.  As root the namespace is a plain mount namespace.
# Otherwise only root may mount, so the namespace is made and the file system
# mounted as root in a user namespace, and the script then runs in a user
# namespace nested in it that maps the user's own ids back: the copies run as
# the user, with the user's home and password entry, as when the user starts
# the game (the kernel may refuse either namespace).  Inside it returns with
# own_lock=1.  Where no namespace can be had the script shares the user's
# lock: it returns with own_lock=0, unless another copy of the game holds the
# lock; then it prints one line naming that copy's process id(s) and exits
# with 1, so that a run never fails later for a reason it does not say, nor
# passes without having run.
#
#   lock_files
# prints the lock files that exist in the folder the script's copies of the
# game take their lock in.

own_lock=0

run_with_own_lock() {
    local script="$1"; shift
    if [ "${ORVANTE_OWN_LOCK:-}" = "1" ]; then
        own_lock=1
        return 0
    fi
    local uid gid enter back=()
    uid="$(id -u)"
    gid="$(id -g)"
    enter=(unshare --mount --propagation private --)
    if [ "$uid" -ne 0 ]; then
        enter=(unshare --map-root-user --mount --propagation private --)
        back=(unshare --user --map-user="$uid" --map-group="$gid" --)
    fi
    # In the new namespace: the fresh /run/user and the user's folder in it
    # (made as the namespace's root, which is the user outside it), then the
    # command given, as the user.
    local make_folder='mount -t tmpfs -o mode=0755 orvante-locks /run/user && mkdir -m 0700 "/run/user/$1" && shift && exec "$@"'
    # The probe runs the same steps as the real run, so a kernel that refuses
    # any of them leaves the script in the user's own namespace.
    if command -v unshare >/dev/null &&
        "${enter[@]}" sh -c "$make_folder" sh "$uid" "${back[@]}" true >/dev/null 2>&1; then
        export ORVANTE_OWN_LOCK=1
        exec "${enter[@]}" sh -c "$make_folder" sh "$uid" "${back[@]}" bash "$script" "$@"
    fi
    own_lock=0
    refuse_beside_running_copy
}

# The folder the game takes its lock in, picked as the game picks it
# (platform/instance_lock.cpp): the user's runtime folder where it is a real
# folder of the user's own that nobody else may enter, else /tmp/orvante-UID.
# Inside the namespace that is always the private folder made there, so a
# copy the user plays, with its lock in either folder, never shows there.
# Outside it the script's copies take their lock in this folder, so only a
# copy holding a lock here can meet them.
lock_folder() {
    local folder
    folder="/run/user/$(id -u)"
    if [ -d "$folder" ] && [ ! -L "$folder" ] && [ -O "$folder" ] &&
        [ $((0$(stat -c %a "$folder") & 077)) -eq 0 ]; then
        echo "$folder"
    else
        echo "/tmp/orvante-$(id -u)"
    fi
}

lock_files() {
    ls "$(lock_folder)"/orvante-ORVANTE_ElMutex-*.lock 2>/dev/null
}

# The process ids that have a lock file open.  An open file is known by its
# device and inode, not by the path it shows: a copy in another private
# namespace (another script's) has a file of the same path open in its own
# /run/user.  (find's -samefile would hold the file open itself.)
lock_holders() {
    local file id
    for file in $(lock_files); do
        flock -n "$file" true 2>/dev/null && continue
        id="$(stat -L -c '%d:%i' "$file" 2>/dev/null)" || continue
        find -L /proc/[0-9]*/fd -maxdepth 1 -type f -printf '%D:%i %p\n' 2>/dev/null |
            awk -v id="$id" '$1 == id { split($2, part, "/"); print part[3] }'
    done | sort -un | tr '\n' ' '
}

refuse_beside_running_copy() {
    local file held=0
    for file in $(lock_files); do
        flock -n "$file" true 2>/dev/null || held=1
    done
    [ "$held" -eq 0 ] && return 0
    local holders
    holders="$(lock_holders)"
    echo "FAIL - another copy of the game holds this user's single-instance lock${holders:+ (process ${holders% })}; end it, or run where a private mount namespace can be had, and start again"
    exit 1
}
