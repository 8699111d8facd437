# fish completion for zmrender: its options, and the objects and models it draws.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -s h -l help -d 'print the help and exit'
complete -c $name -l version -d 'print the version and exit'
complete -c $name -l frames -x -d 'frames to run (default 1)'
complete -c $name -l scale -x -d 'enlarge PNG and GIF by whole pixels'
complete -c $name -l vga -d 'the PNG at 4:3, as the window shows the frame'
complete -c $name -l format -x -a 'png gif raw' -d 'the kind of output'
complete -c $name -l thumbnail -x -d "a PNG of the README's frame, fitted into SIZE x SIZE"
complete -c $name -s o -l output -x -a '(__zm_tools_files png gif raw)' -d 'the file to write, - for standard output'
complete -c $name -k -a '(__zm_tools_files zm dxf obj stl ply off gltf glb fbx dae 3ds 3mf x3d wrl ase lwo ms3d md2 md3 ac x)'
