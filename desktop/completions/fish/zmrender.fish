# fish completion for zmrender: its options, and the objects and models it draws.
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
complete -c zmrender -f
complete -c zmrender -s h -l help -d 'print the help and exit'
complete -c zmrender -l version -d 'print the version and exit'
complete -c zmrender -l frames -x -d 'frames to run (default 1)'
complete -c zmrender -l scale -x -d 'enlarge PNG and GIF by whole pixels'
complete -c zmrender -l vga -d 'the PNG at 4:3, as the window shows the frame'
complete -c zmrender -l format -x -a 'png gif raw' -d 'the kind of output'
complete -c zmrender -l thumbnail -x -d "a PNG of the README's frame, fitted into SIZE x SIZE"
complete -c zmrender -s o -l output -x -a '(__zm_tools_files png gif raw)' -d 'the file to write, - for standard output'
complete -c zmrender -k -a '(__zm_tools_files zm dxf obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
