# fish completion for zmimport: its options, and the models it reads.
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
complete -c zmimport -f
complete -c zmimport -s h -l help -d 'print the help and exit'
complete -c zmimport -l version -d 'print the version and exit'
complete -c zmimport -l fit -x -d 'the largest coordinate to scale to'
complete -c zmimport -l scale -x -d 'the factor to scale by'
complete -c zmimport -l keep-origin -d 'keep the model where it is'
complete -c zmimport -l faces -x -d 'the most faces to keep'
complete -c zmimport -l no-distance-vertex -d "add no vertex for show's distance"
complete -c zmimport -l verbose -d "the importer's own log on standard error"
complete -c zmimport -s o -l output -x -a '(__zm_tools_files zm)' -d 'the ZM file to write'
complete -c zmimport -k -a '(__zm_tools_files obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
