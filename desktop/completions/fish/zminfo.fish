# fish completion for zminfo: its options, and the objects and models it reports on.
# The files with one of the extensions given, ignoring case, and the directories.
function __zm_tools_files
    set -l pattern '\\.('(string join '|' -- $argv)')$'
    set -l token (commandline -ct | string unescape)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qir -- $pattern $f
            echo $f
        end
    end
end
complete -c zminfo -f
complete -c zminfo -s h -l help -d 'print the help and exit'
complete -c zminfo -l version -d 'print the version and exit'
complete -c zminfo -l json -d 'one JSON array for scripts'
complete -c zminfo -s o -l output -x -a '(__fish_complete_path (commandline -ct))' -d 'the file to write the report to'
complete -c zminfo -k -a '(__zm_tools_files zm dxf obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
